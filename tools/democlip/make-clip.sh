#!/usr/bin/env bash
# Records the demo clip "example.wmv": the program at work on a demo drawing
# (opened through the loader, corrected, converted at T = 0.1, smoothed),
# driven under Xvfb with xdotool and encoded with ffmpeg.
#
#   tools/democlip/make-clip.sh INSTALLDIR [OUTPUT] [DEMO]
#
# INSTALLDIR is a built installation folder (e.g. build/trellane). It is
# copied to a temporary folder first, so its settings and par.dat stay as
# they are. OUTPUT defaults to ./example.wmv, DEMO to dragon.DXF (a file in
# examples/). Needs xvfb-run, xdotool, ffmpeg and ImageMagick's import; an
# installed openbox gives the windows their title bars.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  [ $# -ge 1 ] || { echo "usage: $0 INSTALLDIR [OUTPUT] [DEMO]" >&2; exit 2; }
  inst=$(cd "$1" && pwd)
  out=$(realpath -m "${2:-example.wmv}")
  demo=${3:-dragon.DXF}
  for tool in xvfb-run xdotool ffmpeg import; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
  done
  for f in ravelin load "examples/$demo"; do
    [ -e "$inst/$f" ] || { echo "not in the installation folder: $f" >&2; exit 1; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # The programs, the demo drawings and a fresh work folder; no clip, no
  # settings. The folder's name shows in the caption's last 30 characters.
  mkdir -p "$work/trellane/work"
  for f in ravelin load examples; do cp -a "$inst/$f" "$work/trellane/"; done
  xvfb-run -a -s "-screen 0 1024x768x24 -br" "$0" --inside "$work" "$out" "$demo"
  ls -l "$out"
  ffprobe -v error -show_entries format=duration -of default=nw=1 "$out" || true
  exit 0
fi

# --- under Xvfb -------------------------------------------------------------
work=$2
out=$3
demo=$4
inst=$work/trellane
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

# Waits until a window whose name matches $1 is visible; prints its id.
waitwindow() {
  local id=""
  for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "window not found: $1" >&2
  return 1
}

# Waits until the window $1 is gone (or $2 tenths of a second have passed).
waitgone() {
  for _ in $(seq 1 "${2:-600}"); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  echo "window still open: $(xdotool getwindowname "$1")" >&2
  return 1
}

# Waits until two grabs of window $1 half a second apart are the same: the
# run in a progress dialog has ended.
waitstill() {
  local a="" b=""
  for _ in $(seq 1 120); do
    b=$(import -window "$1" rgb:- 2>/dev/null | md5sum)
    [ -n "$a" ] && [ "$a" = "$b" ] && return 0
    a=$b
    sleep 0.5
  done
}

# Moves the pointer smoothly to ($2, $3) of window $1 and clicks there.
click() {
  glide "$1" "$2" "$3"
  sleep 0.3
  xdotool click 1
}

# Moves the pointer in small steps to ($2, $3) relative to window $1.
glide() {
  local geo wx wy x y tx ty cx cy X Y SCREEN WINDOW
  # xwininfo gives the client's place on the screen also under a window
  # manager that has reparented it.
  geo=$(xwininfo -id "$1")
  wx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geo")
  wy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geo")
  tx=$((wx + $2))
  ty=$((wy + $3))
  eval "$(xdotool getmouselocation --shell)"
  cx=$X
  cy=$Y
  for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
    x=$((cx + (tx - cx) * i / 12))
    y=$((cy + (ty - cy) * i / 12))
    xdotool mousemove "$x" "$y"
    sleep 0.03
  done
}

# Start as the open command does: the hand-off names the drawing (its path,
# the length 30 and the path's last 30 characters), then the loader runs.
dxf=$inst/examples/$demo
printf '%s\r\n 30\r\n%s\r\n' "$dxf" "${dxf: -30}" > "$inst/par.dat"

ffmpeg -loglevel error -y -f x11grab -draw_mouse 1 -framerate 15 -video_size 1024x768 \
  -i "$DISPLAY" -c:v ffv1 "$work/raw.mkv" &
ffpid=$!
pids+=("$ffpid")
sleep 1

xdotool mousemove 512 384
(cd "$inst" && ./load trl >/dev/null 2>&1 &)
main=$(waitwindow '^Trellane: ')
mainpid=$(xdotool getwindowpid "$main" 2>/dev/null || true)
[ -n "$mainpid" ] && pids+=("$mainpid")
sleep 2

# Where the controls lie, in pixels of the client area of each window (the
# layouts in main/window/, twips / 15). Keep these in step with the dialogs.
mb=${TRELLANE_MENUBAR:-18}          # the main window's menu bar above its client area
correction=(884 $((188 + mb)))      # Picture4 "Start: Aufbereitung-Korrektur"
convert=(884 $((251 + mb)))         # Command8 "Konvertierung: Linien zu Bögen"
smooth=(884 $((290 + mb)))          # Command9 "Konturen glätten"
zoomall=(90 $((629 + mb)))          # Picture9 "Zeige alles"
detail=(600 $((240 + mb)))          # a point of the canvas to zoom in on (the head)
correxit_y=248                      # form133 Command2 "Exit", centred across
conv_text=(68 125)                  # form35 Text1, the tolerance T
conv_start=(154 125)                # form35 Command3 "Start"
conv_exit=(157 140)                 # form35 Command2 "Exit" on the result face
smooth_start_right=62               # form36 Command3 "Start": from the right edge
smooth_start_y=272

# Across the canvas, so the position display follows the pointer.
glide "$main" 200 300
glide "$main" 520 220
glide "$main" 700 420
sleep 1

# The correction: its dialog runs by itself and then offers Exit.
click "$main" "${correction[@]}"
dlg=$(waitwindow '^Aufbereitung-Korrektur$')
waitstill "$dlg"
sleep 1.5
w=$(xwininfo -id "$dlg" | sed -n 's/.*Width: *//p')
click "$dlg" $((w / 2)) "$correxit_y"
waitgone "$dlg"
sleep 1.5

# Lines to arcs at T = 0.1.
click "$main" "${convert[@]}"
dlg=$(waitwindow '^Kleine Linien zu Kreisbögen$')
sleep 1
click "$dlg" "${conv_text[@]}"
xdotool key ctrl+a
sleep 0.2
xdotool type --delay 150 "0.1"
sleep 1
click "$dlg" "${conv_start[@]}"
waitstill "$dlg"
sleep 3
click "$dlg" "${conv_exit[@]}"
waitgone "$dlg"
sleep 1.5

# Smoothing with its first tolerances; the dialog closes when it is done.
click "$main" "${smooth[@]}"
dlg=$(waitwindow '^Konturen glätten$')
sleep 1.5
w=$(xwininfo -id "$dlg" | sed -n 's/.*Width: *//p')
click "$dlg" $((w - smooth_start_right)) "$smooth_start_y"
waitgone "$dlg"
sleep 2

# A closer look: two zoom clicks on the canvas, then the whole drawing again.
click "$main" "${detail[@]}"
sleep 1.5
click "$main" "${detail[@]}"
sleep 2
click "$main" "${zoomall[@]}"
sleep 2.5

kill -INT "$ffpid"
wait "$ffpid" || true
[ -n "$mainpid" ] && kill "$mainpid" 2>/dev/null || true

# A small Windows Media file: WMV 8 at 12 frames a second, no sound.
ffmpeg -loglevel error -y -i "$work/raw.mkv" -vf "fps=12,format=yuv420p" -c:v wmv2 -b:v 400k \
  -an "$out"
