#!/bin/sh
# Renders the listed editor windows (the part K9RX_SHOT_PART names, or all) on a virtual X server
# with the xcb platform, into their own folder, for a person to set beside the offscreen pictures.
#   xcb-window-shots.sh <shots program> <folder> <seconds>
# Exits 77 (skipped) where the virtual X server is not installed; the time limit keeps a window
# that never closes from holding up the run.
set -u
program=$1
folder=$2
seconds=$3
for tool in Xvfb timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: no pictures on the X server"
        exit 77
    fi
done
mkdir -p "$folder" || exit 1
work=$(mktemp -d) || exit 1
# The server picks a free display number itself and writes it to descriptor 3: parts started side
# by side never race for one. Local clients need no authority file.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
waited=0
while [ ! -s "$work/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$waited" -ge 300 ]; then
        echo "the virtual X server did not start:"
        cat "$work/server.log"
        exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
done
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export K9RX_SCREENSHOT_DIR="$folder"
timeout -k 10 "$seconds" "$program"
status=$?
exit "$status"
