// Tests of the script colouring in a real script memo: what is typed colours the lines below it as they are shown, from the state the line before them left.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "manager/properties/script_memo_colouring.h"
#include "tests/ui/control_test_form.h"
#include "ui/application.h"
#include "ui/script_memo.h"

namespace {

class ScriptMemoColouring : public ::testing::Test {
protected:
    ScriptMemoColouring() : form_(application_), memo_(form_.Handle(), 100, {10, 10, 600, 400})
    {
        form_.OnNotify = [](const NMHDR& header, LRESULT& result) {
            return ReflectToControl(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header), result);
        };
        memo_.SetVisible(true);
        UseScriptColouring(memo_);
    }

    // The style of the first byte of a line once the window has painted what changed.
    TScriptStyle Shown(int32_t line)
    {
        ::RedrawWindow(memo_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        int32_t index = 0;
        for (int32_t i = 0; i < line; ++i) index += static_cast<int32_t>(memo_.Line(i).size()) + 2;
        return static_cast<TScriptStyle>(memo_.StyleAt(index));
    }

    void Type(const std::string& text)
    {
        for (const char c : text) ::SendMessageA(memo_.Handle(), WM_CHAR, static_cast<unsigned char>(c), 0);
    }

    TApplication application_{"Kolvex"};
    TControlTestForm form_;
    TScriptMemo memo_;
};

TEST_F(ScriptMemoColouring, ABlockCommentTypedAboveColoursTheLinesBelowUntilItIsClosed)
{
    memo_.SetLines({"Let>a=1", "Wait>1", "Label>end", "Exit"});
    EXPECT_EQ(Shown(1), TScriptStyle::Reserved);
    memo_.SetCaretIndex(0);
    Type("/*");
    EXPECT_EQ(Shown(0), TScriptStyle::Comment);
    EXPECT_EQ(Shown(1), TScriptStyle::Comment);
    EXPECT_EQ(Shown(3), TScriptStyle::Comment);
    // Closed at the end of the second line: the lines after it are read again.
    memo_.SetCaret({1, 6});
    Type("*/");
    EXPECT_EQ(Shown(1), TScriptStyle::Comment);
    EXPECT_EQ(Shown(2), TScriptStyle::Reserved);
    EXPECT_EQ(Shown(3), TScriptStyle::Reserved);
}

TEST_F(ScriptMemoColouring, AVBScriptBlockColoursItsWordsAsVBScriptUntilVBEnd)
{
    memo_.SetLines({"VBSTART", "Dim x", "VBEND", "Dim x"});
    EXPECT_EQ(Shown(1), TScriptStyle::VBScript);
    EXPECT_EQ(Shown(3), TScriptStyle::Identifier);
    // The end line taken away: the block runs on to the last line.
    memo_.DeleteLine(2);
    EXPECT_EQ(Shown(2), TScriptStyle::VBScript);
}

} // namespace
