# What the runtime of compiled scripts reads from outside: a program's carried script, icon files, the compile request.
kolvex_add_fuzz_target(compiled_program SOURCES compiled_program/compiled_program_fuzz.cpp
  LIBRARIES kolvex_runtime_rules kolvex_compile_rules)
