// Tests of TEdit: wiping a typed secret leaves neither the text nor an undo step that would bring it back.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "ui/application.h"
#include "ui/edit.h"
#include "ui/form.h"

namespace {

TEST(Edit, WipeTextLeavesNothingToReadOrUndo)
{
    TApplication application("Kolvex");
    TForm form(application, {"KolvexEditTest", "Edit", TBorderStyle::Dialog, 100, 100, 300, 100});
    TEdit edit(form.Handle(), 101, {10, 10, 200, 34}, nullptr, ES_PASSWORD);
    // Typed, with a correction, so that the undo buffer holds part of the secret.
    for (char c : std::string("secretX")) ::SendMessageA(edit.Handle(), WM_CHAR, static_cast<unsigned char>(c), 0);
    ::SendMessageA(edit.Handle(), WM_CHAR, VK_BACK, 0);
    ASSERT_EQ(edit.Text(), "secret");

    edit.WipeText();
    EXPECT_EQ(edit.Text(), "");
    EXPECT_FALSE(::SendMessageA(edit.Handle(), EM_CANUNDO, 0, 0));
    ::SendMessageA(edit.Handle(), EM_UNDO, 0, 0);
    EXPECT_EQ(edit.Text(), "");
}

} // namespace
