// The program's version and release: the numbers, the letter and date of the release, and the line the About box shows.
#pragma once

#include <string>

inline constexpr char kProgramMajorVersion[] = "10";
inline constexpr char kProgramMinorVersion[] = "1.02";
inline constexpr char kProgramReleaseLetter[] = "e";
inline constexpr char kProgramReleaseDate[] = "April 2008";

// "10.1.02".
inline std::string ProgramVersionNumber() { return std::string(kProgramMajorVersion) + "." + kProgramMinorVersion; }

// "Version 10.1.02e - April 2008".
inline std::string ProgramVersionLine()
{
    return "Version " + ProgramVersionNumber() + kProgramReleaseLetter + " - " + kProgramReleaseDate;
}
