#!/usr/bin/env bash
# The login program of the loopback telnet server (run by telnetd on its terminal in place of login):
#   telnet_login.sh USER PASSWORD HOLD_FILE
# Prompts "login: " and "Password: " (the password not echoed), checks both, then answers every line
# with "ANSWER: " and the line after the prompt "kolvex$ ". The line "hold" makes it send a flood of
# lines larger than every buffer between it and the client, then create HOLD_FILE and send nothing more:
# the file exists only once the client has read most of the flood, so the client was in a wait.
set -u
user=$1 password=$2 hold_file=$3
flood_bytes=$((24 * 1024 * 1024))

printf 'login: '
IFS= read -r name || exit 1
stty -echo
printf 'Password: '
IFS= read -r word || exit 1
stty echo
printf '\n'
name=${name%$'\r'} word=${word%$'\r'}
if [ "$name" != "$user" ] || [ "$word" != "$password" ]; then
  printf 'Login incorrect\n'
  exit 1
fi
printf 'Welcome %s\n' "$name"
while printf 'kolvex$ ' && IFS= read -r line; do
  line=${line%$'\r'}
  case "$line" in
    hold)
      yes 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' | head -c "$flood_bytes"
      : > "$hold_file"
      # Nothing more: the client's wait for a text that never comes ends only by its stop.
      read -r _ || exit 0
      ;;
    quit) printf 'bye\n'; exit 0 ;;
    *) printf 'ANSWER: %s\n' "$line" ;;
  esac
done
