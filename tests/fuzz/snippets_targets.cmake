# The code snippets' ini file.
kolvex_add_fuzz_target(snippets_ini SOURCES snippets_ini/snippets_ini_fuzz.cpp LIBRARIES kolvex_snippet_actions)
