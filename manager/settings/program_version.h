// The program's version and release: the numbers, the letter and date of the release, and the line the About box shows.
// The resource compiler reads the macros too: they make the version resource of the program and the runtime.
#pragma once

#define KOLVEX_VERSION_MAJOR "10"
#define KOLVEX_VERSION_MINOR "1.02"
#define KOLVEX_VERSION_RELEASE_LETTER "e"
#define KOLVEX_VERSION_RELEASE_DATE "April 2008"
// The same version as four numbers (major, minor, its two digits after the point, the release letter's place in
// the alphabet), as the version resource's fixed part wants it.
#define KOLVEX_VERSION_NUMBERS 10, 1, 2, 5
// The version as the resource shows it, one literal (the resource compiler joins none): checked below.
#define KOLVEX_VERSION_TEXT "10.1.02e"

#ifndef RC_INVOKED
#include <string>
#include <string_view>

inline constexpr char kProgramMajorVersion[] = KOLVEX_VERSION_MAJOR;
inline constexpr char kProgramMinorVersion[] = KOLVEX_VERSION_MINOR;
inline constexpr char kProgramReleaseLetter[] = KOLVEX_VERSION_RELEASE_LETTER;
inline constexpr char kProgramReleaseDate[] = KOLVEX_VERSION_RELEASE_DATE;
static_assert(std::string_view(KOLVEX_VERSION_TEXT) ==
              std::string_view(KOLVEX_VERSION_MAJOR "." KOLVEX_VERSION_MINOR KOLVEX_VERSION_RELEASE_LETTER));

// "10.1.02".
inline std::string ProgramVersionNumber() { return std::string(kProgramMajorVersion) + "." + kProgramMinorVersion; }

// "Version 10.1.02e - April 2008".
inline std::string ProgramVersionLine()
{
    return "Version " + ProgramVersionNumber() + kProgramReleaseLetter + " - " + kProgramReleaseDate;
}
#endif
