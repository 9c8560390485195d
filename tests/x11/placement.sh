#!/bin/bash
# The main window's placement under a real X server with a window manager that adds a frame
# and a title bar: start the program, move its window, close it, start it five times more;
# each start must put the window where it was moved to. Exits 77 (skipped) when Xvfb, openbox
# or xdotool is missing.
# usage: placement.sh PROGRAM
set -u
program=$1
source "$(dirname "$0")/xsession.sh"

export STOCKLANE_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share"

# The main window of a process: its widest visible window.
main_window() {
  local pid=$1 best="" bestw=0 id w
  for id in $(xdotool search --pid "$pid" --onlyvisible --name '.' 2>/dev/null); do
    w=$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/{print $2}')
    if [ -n "$w" ] && [ "$w" -gt "$bestw" ]; then best=$id; bestw=$w; fi
  done
  [ "$bestw" -gt 500 ] && echo "$best"
}

# The window's inner corner "x,y" once it has stopped moving (the window manager frames and
# places it some time after it is mapped, later still on a loaded machine).
settled_corner() {
  local win=$1 last="" pos same=0
  for _ in $(seq 1 100); do
    pos=$(xwininfo -id "$win" 2>/dev/null | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print x "," y}')
    if [ "$pos" = "$last" ]; then same=$((same + 1)); else same=0; last=$pos; fi
    [ $same -ge 4 ] && break
    sleep 0.25
  done
  echo "$last"
}

# Starts the program, prints the inner area's corner "x,y", moves the window first when asked
# ("x y"), and closes it as a user does (Alt+F4 on the active window).
run_once() {
  "$program" >"$work/program.log" 2>&1 &
  local pid=$! win="" pos
  for _ in $(seq 1 300); do
    win=$(main_window "$pid") && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "no main window" >&2; kill "$pid"; return 1; }
  sleep 1 # the first list is hosted and the window manager has framed the window
  if [ $# -eq 2 ]; then
    xdotool windowmove --sync "$win" "$1" "$2"
    sleep 0.5
  fi
  pos=$(settled_corner "$win")
  xdotool windowactivate --sync "$win" >/dev/null 2>&1
  xdotool key alt+F4
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not close" >&2
    kill "$pid"
    return 1
  fi
  echo "$pos"
}

run_once >/dev/null || exit 1
moved=$(run_once 300 200) || exit 1
echo "moved to $moved"
status=0
for n in 1 2 3 4 5; do
  pos=$(run_once) || exit 1
  echo "restart $n: $pos"
  [ "$pos" = "$moved" ] || status=1
done
[ $status -eq 0 ] && echo "the window stayed where it was moved" || echo "the window moved between restarts"
exit $status
