// Tests of the common controls' set-up: a program that links the resources loads the common controls of version 6.
#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "ui/common_controls.h"

namespace {

std::string Lower(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Version 6 lives side by side, outside the system folder, which keeps the older library. (Wine's
// version 6 still reports 5.81 from DllGetVersion and CCM_GETVERSION, so the place is what tells.)
TEST(CommonControls, AProgramWithTheManifestLoadsTheSideBySideLibrary)
{
    InitCommonControlsOnce();
    HMODULE library = ::GetModuleHandleA("comctl32.dll");
    ASSERT_NE(library, nullptr);
    char loaded[MAX_PATH] = "";
    char system[MAX_PATH] = "";
    ASSERT_GT(::GetModuleFileNameA(library, loaded, MAX_PATH), 0u);
    ASSERT_GT(::GetSystemDirectoryA(system, MAX_PATH), 0u);
    EXPECT_EQ(Lower(loaded).find(Lower(system)), std::string::npos) << loaded;
    EXPECT_NE(Lower(loaded).find("common-controls"), std::string::npos) << loaded;
}

} // namespace
