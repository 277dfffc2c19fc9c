// The snippets.ini that the snippets' tests start from: two categories with snippets, and an empty one.
#pragma once

inline constexpr char kSampleSnippetsIni[] = "[Loops]\r\n"
                                             "For each=1.txt\r\n"
                                             "While=2.txt\r\n"
                                             "[Windows]\r\n"
                                             "Activate=3.txt\r\n"
                                             "[Empty]\r\n";
