# The library's files and the program's requests: macros.dat, groups.dat, groups.ini, run requests, hot keys, triggers.
