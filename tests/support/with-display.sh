#!/usr/bin/env bash
# Runs a test on an X display of its own (a fresh Xvfb, 1920x1080x24), so a
# window of another test running beside it never takes the keyboard focus or
# a mouse grab from this one's. Xvfb picks a free display itself (-displayfd),
# so tests started at once never race for a number.
#   with-display.sh <test program> [arguments...]
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "with-display: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
