// Tests of how a line becomes a command code (with the rename stage) and an argument text.
#include "interpreter/command_names.h"

#include <gtest/gtest.h>

#include <string>

#include "interpreter/script_text.h"

namespace {

// The code the runner works with: the first three characters, then the rename stage.
std::string CodeOfLine(const std::string& line) { return RenameCommandCode(CommandCode(line), TrimLeft(line)); }

// One row of the tables below. Both fields are C strings and end at the first NUL, which is why
// the test with a NUL byte builds its strings by hand.
struct LineCase {
    const char* Line;
    const char* Expected;
};

// Control characters such as 0x01 count as blanks on the left. The close counts as a character, so
// "If>a=b" gives "IF>". A shorter line gives what there is, and a byte outside ASCII stays
// unchanged.
TEST(CommandCode, FirstThreeCharactersAfterLeftBlanksUpperCased)
{
    const LineCase cases[] = {
        {"Send>x", "SEN"}, {"  \t\x01wait>5", "WAI"}, {"If>a=b", "IF>"}, {"ab", "AB"},
        {"", ""},          {"   ", ""},              {"\xe4nd>x", "\xe4ND"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(CommandCode(c.Line), c.Expected);
    }
}

// A group is chosen by the three-character code, and its names are then compared without regard to
// case. "GetWindowTextEx" also starts with "GetWindowText", so the longer name must come later in
// its group to win. If no name fits, the code stays, as in "GetSomething".
TEST(RenameCommandCode, PrefixGroupsCompareTheStartOfTheLineAndTheLaterNameWins)
{
    // "MouseMove>rel" and "mousemoverel>1,2" differ in where the close stands: the first does not
    // begin with the longer name, so it stays MOU.
    const LineCase cases[] = {
        {"GetWindowTextEx>w,t", "GWE"},
        {"GetWindowText>w,t", "GWT"},
        {"GetDateTime>d", "GDT"},
        {"getcheckbox>c", "CBX"},
        {"GetSomething>x", "GET"},
        {"Message>hi", "MSG"},
        {"MessageModal>hi", "MDL"},
        {"MessageBox>hi", "MSG"},
        {"MoveFile>a,b", "MOV"},
        {"MoveWindow>w,1,2", "MVW"},
        {"MouseMove>1,2", "MOU"},
        {"MouseMove>rel", "MOU"},
        {"  mousemoverel>1,2", "MMR"},
        {"MouseOver>x", "MVR"},
        {"CapsOn", "CAP"},
        {"CapsOff", "COF"},
        {"ScreenCapture>f", "SCP"},
        {"ScrollLock", "SCR"},
        {"NumLock", "NUM"},
        {"SetFocus>w", "SET"},
        {"SetEnvVar>a,b", "SEV"},
        {"SetDialogObjectFont>x", "SDF"},
        {"ReadIniFile>f", "REA"},
        {"ReadLn>f,1,v", "RLN"},
        {"ReadFile>f,v", "RFL"},
        {"FTPLogin>x", "FTP"},
        {"FTPRenameFile>x", "FRF"},
        {"FileSize>f,v", "FSZ"},
        {"Filler", "FIL"},
        {"DayOfWeek>d", "DOW"},
        {"Day>d", "DAY"},
        {"CloseDialog>d", "CDG"},
        {"CloseWindow>w", "CLO"},
        {"CloseAll", "CLO"},
        {"ResetDialogAction>d", "RDA"},
        {"Restart", "RES"},
        {"RegistryDelVal>k", "RDV"},
        {"LibLoad>x", "LLD"},
        {"FindImagePos>x", "FIP"},
        {"FindWindowWithText>x", "FIN"},
        {"TelnetClose>x", "TNQ"},
        {"DBClose>x", "DBX"},
        {"DBConnect>x", "DBC"},
        {"DDEPoke>x", "DPK"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(CodeOfLine(c.Line), c.Expected);
    }
}

// For these groups the first three letters decide alone and the rest of the word is not examined.
// "Writexyz" therefore becomes WLN and "Comment here" becomes CPB.
TEST(RenameCommandCode, WholeWordGroupsGiveOneCode)
{
    const LineCase cases[] = {
        {"Shutdown", "SDW"},   {"ShutDownWindows>x", "SDW"}, {"WriteLn>f,t", "WLN"},
        {"Writexyz", "WLN"},   {"CompareBitmaps>a,b", "CPB"}, {"Comment here", "CPB"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(CodeOfLine(c.Line), c.Expected);
    }
}

// A blank before the close, an extra letter or a missing close is enough to break the match, and
// the line then keeps its first three letters: WAI or IFF. Such a line runs as a different
// command, so this strictness affects what scripts do.
TEST(RenameCommandCode, ExactNamesMustEqualTheWholeWordBeforeTheClose)
{
    const LineCase cases[] = {
        {"waitwindowopen>Notepad", "WWO"},
        {"WaitWindowOpen >Notepad", "WAI"},
        {"WaitWindowOpen", "WAI"},
        {"WaitWindowOpenX>Notepad", "WAI"},
        {"Wait>5", "WAI"},
        {"WaitReady>1", "WRD"},
        {"WaitWindowChanged>1", "WWX"},
        {"WaitKeyDown>a", "WKD"},
        // The last three names of the group compare as prefixes.
        {"WaitClipBoard", "WCB"},
        {"WaitScreenImageX>f", "WSI"},
        {"WaitScreenText>t", "WST"},
        {"IfFileExists>f", "IFE"},
        {"iffilechanged>f,1", "IFC"},
        {"IfFileExists >f", "IFF"},
        {"IfFileExistsNow>f", "IFF"},
        {"IfFileExists", "IFF"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(CodeOfLine(c.Line), c.Expected);
    }
}

// Without a rename group the first three characters are the final code, so "Pressx Enter" is PRE.
// "IF>" stays as well, although the longer If names are renamed.
TEST(RenameCommandCode, CodesOutsideTheGroupsStayAsTheyAre)
{
    const LineCase cases[] = {
        {"Pressx Enter", "PRE"}, {"Case>1", "CAS"}, {"Label>Start", "LAB"}, {"Remark", "REM"}, {"If>a=1", "IF>"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(CodeOfLine(c.Line), c.Expected);
    }
}

// The first close takes priority over a blank, and later ones belong to the argument: "If>a>b,Lbl"
// gives "a>b,Lbl". Blanks after the close are kept. Left blanks are removed before the search, or
// the one in front of "CapsOn" would be taken for the separator.
TEST(ArgumentText, AfterFirstCloseElseAfterFirstBlankElseWholeLine)
{
    const LineCase cases[] = {
        {"Let>a=b", "a=b"},
        {"   Send> x ", " x "},
        {"If>a>b,Lbl", "a>b,Lbl"},
        {"Remark this line", "this line"},
        {"Wait\t5", "5"},
        {"  CapsOn", "CapsOn"},
        {"Label>", ""},
        {"", ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(ArgumentText(c.Line), c.Expected);
    }
}

TEST(ArgumentText, KeepsNulBytes)
{
    // The length of 8 keeps the text after the NUL in the line; the result must hold the 4 bytes
    // that follow the close.
    const std::string line("Let>a=\0b", 8);
    EXPECT_EQ(ArgumentText(line), std::string("a=\0b", 4));
}

// These codes steer the run itself and are kept apart from the dispatcher's vocabulary. IFE and
// IFC come from the exact If names, so a misspelt one that falls back to IFF is not a runner code.
TEST(IsRunnerCode, TheFlowAndBlockCodes)
{
    for (const char* code : {"IFW", "GOT", "IFE", "IFC", "IF>", "UNT", "GOS", "SRT", "END", "IFD", "DIA", "ELS",
                             "CAS", "VBS"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(IsRunnerCode(code));
    }
    // Lower case and shortened forms are refused, so callers must pass a code as CommandCode and
    // the rename stage deliver it.
    for (const char* code : {"EXI", "IFF", "LET", "LAB", "REP", "if>", "IF", ""}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(IsRunnerCode(code));
    }
}

} // namespace
