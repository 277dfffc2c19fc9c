# The runner and the script's own line forms: whole scripts, command lines, dialog blocks, DLL arguments, event keys, dates.
