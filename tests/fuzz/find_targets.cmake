# The find dialogs' history file and search patterns.
