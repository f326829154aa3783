#!/usr/bin/env bash
# Runs the accessibility check under its own virtual display, session bus and
# accessibility bus, on a copy of the program folder.
set -euo pipefail
program_dir="$1"
check="${2:-launcher_a11y.py}"
script_dir="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cp "$program_dir/fascivo" "$program_dir/unins000.dll" "$work/"

display=":$((200 + RANDOM % 500))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
export DISPLAY="$display"
export QT_QPA_PLATFORM=xcb
export NO_AT_BRIDGE=0
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  sleep 1
  /usr/bin/python3 "'"$script_dir"'/'"$check"'" "'"$work"'/fascivo"
'
