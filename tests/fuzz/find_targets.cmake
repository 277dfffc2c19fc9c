# The find dialogs' history file and search patterns.
# The history file "EdData.dat" read, its sections written back.
kolvex_add_fuzz_target(edit_history SOURCES edit_history/edit_history_fuzz.cpp LIBRARIES kolvex_find_rules)
# A find text with its options, a replacement and a text: the search, the expansion and Replace All.
kolvex_add_fuzz_target(search_pattern SOURCES search_pattern/search_pattern_fuzz.cpp LIBRARIES kolvex_find_rules)
