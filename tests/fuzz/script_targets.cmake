# The runner and the script's own line forms: whole scripts, command lines, dialog blocks, DLL arguments, event keys, dates.
kolvex_add_fuzz_target(runner SOURCES runner/runner_fuzz.cpp LIBRARIES kolvex_commands)
kolvex_add_fuzz_target(script_lines SOURCES script_lines/script_lines_fuzz.cpp LIBRARIES kolvex_dispatch)
kolvex_add_fuzz_target(dll_arguments SOURCES dll_arguments/dll_arguments_fuzz.cpp LIBRARIES kolvex_script_imports)
kolvex_add_fuzz_target(event_key SOURCES event_key/event_key_fuzz.cpp LIBRARIES kolvex_runner)
kolvex_add_fuzz_target(short_date SOURCES short_date/short_date_fuzz.cpp LIBRARIES kolvex_date_time)
kolvex_add_fuzz_target(dialog_block SOURCES dialog_block/dialog_block_fuzz.cpp LIBRARIES kolvex_commands)
