#!/usr/bin/env bash
# The loopback telnet server of the telnet tests, run by CTest as a fixture: Debian's telnetd, one per
# connection through socat, with the test kit's login program in place of login.
#   start LOGIN USER PASSWORD STATE: serves on 127.0.0.1 at a free port; the port goes to STATE.port
#                                    once the server answers; the login's hold file is STATE.hold.
#   stop STATE:                      ends that server and every session it started, and removes what start made.
set -euo pipefail

python=/usr/bin/python3
telnetd=/usr/sbin/telnetd
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# A server that no stop reaches (an interrupted run) ends by itself after this many seconds.
lifetime=1800

# A port that is free now and stays so until the server takes it: the starts of the machine's test runs
# take turns (the lock) from the look for a port until the server answers, and the port lies outside the
# range from which a running test's connections get theirs (free_port.py). The lock's descriptor is
# $ports_lock, which the server must not inherit.
lock_ports() {
  exec {ports_lock}>"${TMPDIR:-/tmp}/kolvex-loopback-ports.lock"
  flock "$ports_lock"
}

free_port() { "$python" "$here/free_port.py"; }

answers() {
  "$python" -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1).close()' "$1" \
    2>/dev/null
}

start() {
  local login=$1 user=$2 password=$3 state=$4 port pid
  stop "$state"
  [ -x "$telnetd" ] || { echo "telnet server: $telnetd is missing (package inetutils-telnetd)" >&2; return 1; }
  # telnetd runs its login program from one string cut at blanks: a wrapper with the arguments in it.
  printf '#!/bin/sh\nexec bash %q %q %q %q\n' "$login" "$user" "$password" "$state.hold" > "$state.login"
  chmod +x "$state.login"
  lock_ports
  port=$(free_port)
  # setsid: the server and every session it forks share one process group, which stop ends as a whole.
  # Every stream redirected: CTest waits for the ends of the test's pipes, not only for this script.
  setsid timeout "$lifetime" socat "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,fork" \
    "EXEC:$telnetd -h -E $state.login,nofork" </dev/null >"$state.log" 2>&1 {ports_lock}>&- &
  pid=$!
  echo "$pid" > "$state.pid"
  for _ in $(seq 1 100); do
    if answers "$port"; then
      echo "$port" > "$state.port"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "telnet server: no answer on port $port" >&2
  cat "$state.log" >&2 || true
  stop "$state"
  return 1
}

stop() {
  local state=$1 pid
  if [ -f "$state.pid" ]; then
    pid=$(cat "$state.pid")
    # Only the group started here (its number may be another's by now).
    if grep -qa socat "/proc/$pid/cmdline" 2>/dev/null; then kill -- "-$pid" 2>/dev/null || true; fi
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -f "$state.pid" "$state.port" "$state.login" "$state.hold"
}

case "${1:-}" in
  start) start "$2" "$3" "$4" "$5" ;;
  stop) stop "$2" ;;
  *) echo "usage: $0 start LOGIN USER PASSWORD STATE | stop STATE" >&2; exit 2 ;;
esac
