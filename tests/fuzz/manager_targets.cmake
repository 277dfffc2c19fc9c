# The library's files and the program's requests: macros.dat, groups.dat, groups.ini, run requests, hot keys, triggers, a record through the properties dialog; script lines as the memo colours them.
kolvex_add_fuzz_target(macros_dat SOURCES macros_dat/macros_dat_fuzz.cpp LIBRARIES kolvex_macro_table)
# A record loaded into the properties dialog and saved unchanged.
kolvex_add_fuzz_target(macro_form SOURCES macro_form/macro_form_fuzz.cpp LIBRARIES kolvex_macro_form_state)
kolvex_add_fuzz_target(groups_dat SOURCES groups_dat/groups_dat_fuzz.cpp LIBRARIES kolvex_groups)
kolvex_add_fuzz_target(groups_ini SOURCES groups_ini/groups_ini_fuzz.cpp LIBRARIES kolvex_groups kolvex_group_names)
kolvex_add_fuzz_target(run_request SOURCES run_request/run_request_fuzz.cpp
  LIBRARIES kolvex_startup_rules kolvex_run_dispatch)
kolvex_add_fuzz_target(hot_key SOURCES hot_key/hot_key_fuzz.cpp LIBRARIES kolvex_hot_key_rules)
kolvex_add_fuzz_target(trigger SOURCES trigger/trigger_fuzz.cpp LIBRARIES kolvex_trigger_rules)
# The open windows viewer's node texts read back.
kolvex_add_fuzz_target(window_list_text SOURCES window_list_text/window_list_text_fuzz.cpp
  LIBRARIES kolvex_window_list_rules)
# Script lines coloured as the script memo shows them.
kolvex_add_fuzz_target(script_colouring SOURCES script_colouring/script_colouring_fuzz.cpp
  LIBRARIES kolvex_script_colouring)
# The command definitions comdef.ini, read by the code builder, the quick help and the variable explorer.
kolvex_add_fuzz_target(comdef_ini SOURCES comdef_ini/comdef_ini_fuzz.cpp
  LIBRARIES kolvex_command_defs kolvex_assigned_variables)
