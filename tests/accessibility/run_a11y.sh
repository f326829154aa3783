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

# Xvfb picks a free display and writes its number once it accepts clients;
# the display is then asked to answer before anything uses it, and a server
# that does not is replaced. Without -noreset the server would restart each
# time its last client leaves (the probe, the accessibility bus launcher) and
# turn the program away meanwhile.
display=""
for _attempt in 1 2 3; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    if [ -s "$work/display" ]; then
        candidate=":$(head -n1 "$work/display")"
        for _ in $(seq 50); do
            if xdpyinfo -display "$candidate" >/dev/null 2>&1; then
                display="$candidate"
                break
            fi
            sleep 0.1
        done
    fi
    [ -n "$display" ] && break
    kill "$xvfb_pid" 2>/dev/null || true
done
[ -n "$display" ] || { echo "no virtual display could be started" >&2; exit 1; }
export DISPLAY="$display"
export QT_QPA_PLATFORM=xcb
export NO_AT_BRIDGE=0
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  sleep 1
  /usr/bin/python3 "'"$script_dir"'/'"$check"'" "'"$work"'/fascivo"
'
