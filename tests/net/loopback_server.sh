#!/usr/bin/env bash
# The loopback servers of the network tests (Debian's Python: http.server, pyftpdlib, aiosmtpd; Dovecot), run by
# CTest as fixtures.
#   start FOLDER STATE [KIND]: serves a copy of FOLDER (with a generated large.txt) on 127.0.0.1 at a free port;
#                              the port goes to STATE.port once the server answers. Kinds: http (the default),
#                              ftp (anonymous, read-only), ftp-login (writable FTP with the accounts "kolvex" and
#                              "slow" (2 MB/s), password "s3cret!pw"; also a 50 MB big.bin of random bytes, a folder
#                              odd/ of names a client must not trust, and a port that never answers in
#                              STATE.silent-port), form (the kit's HTTP server: POST echo, 404, basic
#                              authentication), smtp (each message stored into STATE.served), pop3 (Dovecot;
#                              user kolvex, password secret, maildir STATE.served/Maildir; every log-in first
#                              runs STATE.served/login-hook.sh, when a test has put one there, with the maildir
#                              as its argument). The kinds ftp-tls, smtp-tls and pop3-tls are ftp-login, smtp
#                              and pop3 offering TLS with a self-signed certificate made for the run; ftp-tls
#                              and smtp-tls take a login only over TLS (Dovecot counts a loopback client as
#                              secure: its log, STATE.log, tells ", TLS").
#   stop STATE:                    ends that server and removes what start made.
set -euo pipefail

python=/usr/bin/python3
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

# large.txt: the lines "line 00000" to "line 09999", each ending in LF (110000 bytes: several reads).
write_large_file() {
  "$python" -c 'import sys; sys.stdout.write("".join("line %05d\n" % i for i in range(10000)))' > "$1/large.txt"
}

# The files of the writable FTP server that are made, not kept in the repository.
write_ftp_login_files() {
  "$python" -c 'import random, sys; sys.stdout.buffer.write(random.Random(1).randbytes(50 * 1024 * 1024))' > "$1/big.bin"
  mkdir -p "$1/pub" "$1/odd"
  printf 'alpha\r\n' > "$1/pub/a.txt"
  printf 'beta\r\n' > "$1/pub/b.txt"
  printf 'not a text\r\n' > "$1/pub/c.log"
  printf 'spaced\n' > "$1/odd/with space.txt"
  printf 'device\n' > "$1/odd/CON.txt"
  printf 'escape\n' > "$1/odd/..\\evil.txt"
}

# A self-signed certificate for 127.0.0.1 and its key, STATE.tls/cert.pem and STATE.tls/key.pem.
write_certificate() {
  mkdir -p "$1.tls"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$1.tls/key.pem" -out "$1.tls/cert.pem" 2>/dev/null
}

# Dovecot's own configuration in the served folder: POP3 only, plain logins from a password file, one maildir.
write_dovecot_config() {
  local state=$1 port=$2 root=$1.served
  mkdir -p "$root/run" "$root/state" "$root/Maildir/new" "$root/Maildir/cur" "$root/Maildir/tmp"
  echo "kolvex:{PLAIN}secret" > "$root/passwd"
  cat > "$root/postlogin.sh" <<SCRIPT
#!/bin/sh
if [ -f "$root/login-hook.sh" ]; then /bin/sh "$root/login-hook.sh" "$root/Maildir"; fi
exec "\$@"
SCRIPT
  chmod 0755 "$root/postlogin.sh"
  # Dovecot never serves mail as root: then the mailbox belongs to nobody, and the tests (root) may fill it.
  local uid gid
  uid=$(id -u); gid=$(id -g)
  if [ "$uid" = 0 ]; then uid=$(id -u nobody); gid=$(id -g nobody); fi
  chmod 0777 "$root/Maildir" "$root/Maildir/new" "$root/Maildir/cur" "$root/Maildir/tmp"
  cat > "$root/dovecot.conf" <<CONF
protocols = pop3
listen = 127.0.0.1
base_dir = $root/run
state_dir = $root/state
instance_name = kolvex-$port
log_path = $state.log
$(dovecot_tls_lines "$state")
auth_mechanisms = plain login
mail_location = maildir:$root/Maildir:INDEX=MEMORY
pop3_uidl_format = %08Xu%08Xv
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $root/passwd
}
userdb {
  driver = static
  args = uid=$uid gid=$gid home=$root/Maildir
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = $port
  }
}
# Every login runs login-hook.sh of the served folder, when a test has put one there, with the maildir as argument.
service pop3 {
  executable = pop3 postlogin
}
service postlogin {
  executable = script-login $root/postlogin.sh
  unix_listener postlogin {
    mode = 0666
  }
}
service stats {
  unix_listener stats-reader {
    mode = 0600
  }
  unix_listener stats-writer {
    mode = 0600
  }
}
CONF
}

# Plain logins without TLS; or, with the certificate, TLS offered (STLS).
dovecot_tls_lines() {
  if [ -f "$1.tls/cert.pem" ]; then
    printf 'ssl = yes\nssl_cert = <%s\nssl_key = <%s\ndisable_plaintext_auth = yes\n' "$1.tls/cert.pem" "$1.tls/key.pem"
  else
    printf 'ssl = no\ndisable_plaintext_auth = no\n'
  fi
}

start() {
  local folder=$1 state=$2 kind=${3:-http} port pid
  local -a command
  case "$kind" in
    http|ftp|ftp-login|ftp-tls|form|smtp|smtp-tls|pop3|pop3-tls) ;;
    *) echo "unknown server kind $kind" >&2; return 2 ;;
  esac
  stop "$state"
  mkdir -p "$state.served"
  cp -R "$folder/." "$state.served/"
  write_large_file "$state.served"
  case "$kind" in ftp-login|ftp-tls) write_ftp_login_files "$state.served" ;; esac
  case "$kind" in *-tls) write_certificate "$state" ;; esac
  lock_ports
  port=$(free_port)
  case "$kind" in
    ftp-login) command=("$python" "$here/ftp_server.py" "$port" "$state.served" kolvex 's3cret!pw' "$state.silent-port") ;;
    ftp-tls) command=("$python" "$here/ftp_server.py" "$port" "$state.served" kolvex 's3cret!pw' "$state.silent-port"
                      "$state.tls/cert.pem" "$state.tls/key.pem") ;;
    ftp) command=("$python" -m pyftpdlib --interface 127.0.0.1 --port "$port" --directory "$state.served") ;;
    form) command=("$python" "$here/form_server.py" "$port" "$state.served") ;;
    smtp) command=("$python" "$here/mail_store_server.py" "$port" "$state.served") ;;
    smtp-tls) command=("$python" "$here/mail_store_server.py" "$port" "$state.served" "$state.tls/cert.pem"
                       "$state.tls/key.pem") ;;
    pop3|pop3-tls) write_dovecot_config "$state" "$port"; command=(/usr/sbin/dovecot -F -c "$state.served/dovecot.conf") ;;
    *) command=("$python" -m http.server "$port" --bind 127.0.0.1 --directory "$state.served") ;;
  esac
  # Every stream redirected: CTest waits for the ends of the test's pipes, not only for this script.
  timeout "$lifetime" "${command[@]}" </dev/null >"$state.log" 2>&1 {ports_lock}>&- &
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
  echo "$kind server: no answer on port $port" >&2
  cat "$state.log" >&2 || true
  stop "$state"
  return 1
}

stop() {
  local state=$1 pid
  if [ -f "$state.pid" ]; then
    pid=$(cat "$state.pid")
    # Only the server started here, known by the folder it serves (its number may be another's by now);
    # timeout hands the signal on.
    if grep -qaF "$state.served" "/proc/$pid/cmdline" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$state.pid" "$state.port" "$state.served" "$state.silent-port" "$state.tls"
}

case "${1:-}" in
  start) start "$2" "$3" "${4:-http}" ;;
  stop) stop "$2" ;;
  *) echo "usage: $0 start FOLDER STATE [http|ftp|ftp-login|ftp-tls|form|smtp|smtp-tls|pop3|pop3-tls] | stop STATE" >&2; exit 2 ;;
esac
