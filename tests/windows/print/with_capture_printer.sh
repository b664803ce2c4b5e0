#!/usr/bin/env bash
# Runs a program with a real CUPS server of its own whose default printer keeps every job as a
# file: `with_capture_printer.sh <program> [arguments]`. The server runs from a temporary folder
# (configuration, spool, logs, a socket instead of a port) and is stopped afterwards; the
# machine's own CUPS set-up is never read or touched. The program finds the server through the
# CUPS client's environment, and the folder of the captured jobs (job-<id>.pdf, whole files
# only) in EXAMORA_CAPTURED_JOBS. Works as root and as a plain user, without a display.
set -euo pipefail

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
serverbin=
for d in /usr/lib/cups /usr/libexec/cups; do
  if [ -x "$d/daemon/cups-exec" ]; then serverbin=$d; break; fi
done
if [ ! -x "$cupsd" ] || [ -z "$serverbin" ]; then
  echo "with_capture_printer: cupsd is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

# A short path: the server's socket name must fit in 108 bytes.
work=$(mktemp -d /tmp/examora-cups.XXXXXX)
chmod 0755 "$work"
cupsd_pid=
stop() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM HUP

mkdir -p "$work"/{conf,bin/backend,spool,cache,state,tmp,log,ssl,jobs,client,home}
# The server's helper programs are the installed ones; only the backends are ours.
for d in "$serverbin"/*; do
  [ "$(basename "$d")" = backend ] || ln -s "$d" "$work/bin/$(basename "$d")"
done
# The capture backend: with no arguments it names its device, else it copies the job (a file
# argument, or its standard input) to the folder its device address names, under a temporary
# name first so that a reader never sees half a job.
cat > "$work/bin/backend/capture" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Examora job capture"'
  exit 0
fi
dir=${DEVICE_URI#capture:}
cat "${6:--}" > "$dir/job-$1.part" && mv "$dir/job-$1.part" "$dir/job-$1.pdf"
BACKEND
# Owned by the server's user and closed to everyone else: run as root, cupsd then runs the
# backend as root too, which may write to the jobs folder.
chmod 0700 "$work/bin/backend/capture"

group=$(id -gn)
cat > "$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
ServerBin $work/bin
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ServerKeychain $work/ssl
Printcap $work/printcap
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
SystemGroup $group
CONF
cat > "$work/conf/cupsd.conf" <<CONF
Listen $work/cups.sock
Browsing No
WebInterface No
LogLevel info
DefaultAuthType None
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

# The clients (lpadmin here, Qt's CUPS support in the program) talk to this server only, with
# an empty client configuration and a home without ~/.cups.
export CUPS_SERVER="$work/cups.sock"
export CUPS_SERVERROOT="$work/client"
export HOME="$work/home"
unset LPDEST PRINTER
export EXAMORA_CAPTURED_JOBS="$work/jobs"

# The server ends with this script, also when the script is killed (a test's time-out).
setpriv --pdeathsig TERM "$cupsd" -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" \
  >"$work/log/cupsd.out" 2>&1 </dev/null &
cupsd_pid=$!

ready=
for _ in $(seq 1 100); do
  if lpstat -r 2>/dev/null | grep -q 'is running'; then ready=1; break; fi
  if ! kill -0 "$cupsd_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$ready" ]; then
  echo "with_capture_printer: cupsd did not start" >&2
  cat "$work/log/cupsd.out" "$work/log/error_log" >&2 2>/dev/null || true
  exit 1
fi

# A raw queue (no driver: the job reaches the backend as the program sent it), made the
# server's default printer.
if ! out=$(lpadmin -p capture -E -v "capture:$work/jobs" 2>&1 && lpadmin -d capture 2>&1); then
  echo "with_capture_printer: the capture queue could not be set up: $out" >&2
  exit 1
fi
lpstat -d

status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- cupsd's log" >&2
  cat "$work/log/error_log" >&2 2>/dev/null || true
fi
exit "$status"
