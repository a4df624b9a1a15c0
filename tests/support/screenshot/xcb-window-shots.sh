#!/bin/sh
# Renders the listed editor windows on a virtual X server with the xcb platform, into their own
# folder, for a person to set beside the offscreen pictures.
#   xcb-window-shots.sh <shots program> <folder> <seconds>
# Exits 77 (skipped) where the virtual X server is not installed; the time limit keeps a window
# that never closes from holding up the run.
set -u
program=$1
folder=$2
seconds=$3
for tool in xvfb-run Xvfb xauth timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: no pictures on the X server"
        exit 77
    fi
done
mkdir -p "$folder" || exit 1
export QT_QPA_PLATFORM=xcb
export K9RX_SCREENSHOT_DIR="$folder"
# Each run gets a free display number (-a) and its own authority file; the server goes with it.
exec timeout -k 10 "$seconds" xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$program"
