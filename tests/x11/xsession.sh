# Sourced by the scripts of this folder: a display of its own (Xvfb, 1280x1024, the server names
# a free display) with openbox as its window manager, DISPLAY set, both stopped at exit along
# with what the caller adds to pids. Exits 77 (skipped) when a tool is missing.
for tool in Xvfb openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb may pick a display another server is taking at the same moment: it then gives up, and
# a new start picks another.
display=""
for attempt in 1 2 3 4 5; do
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 1 100); do
    read -r -t 0.1 -u "$fd" display && break
    kill -0 "$xvfb" 2>/dev/null || break
  done
  exec {fd}<&-
  [ -n "$display" ] && break
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  sleep 0.$((RANDOM % 10))
done
[ -n "$display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
pids+=($xvfb)
export DISPLAY=":$display"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1
unset QT_QPA_PLATFORM
