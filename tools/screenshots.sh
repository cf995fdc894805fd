#!/usr/bin/env bash
# Takes screenshots of the real program under a virtual display, started in
# an empty program folder so no settings of yours are read or written: the
# start-up picture, the main window, its settings menu open, both option
# dialogs, the About box, the login window, and a listed shop as a list (the
# window alone: the README's picture) and as thumbnails.
#   tools/screenshots.sh [OUTDIR]   (build first: ./build.sh test, or ./build.sh screenshots)
set -euo pipefail
outdir=$(realpath -m "${1:-screenshots}")
tools=$(cd "$(dirname "$0")" && pwd)
program=$(dirname "$tools")/build/kestrow
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }
for tool in xvfb-run import convert xdotool python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb imagemagick xdotool python3)" >&2; exit 2; }
done
mkdir -p "$outdir"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# An information service that takes the connection and never answers keeps
# the start-up picture up until the start-up gives up, long enough for a shot.
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(120)
' >"$folder/port" &
silent=$!
for _ in $(seq 50); do [ -s "$folder/port" ] && break; sleep 0.1; done
printf '[信息服务]\n地址1=http://127.0.0.1:%s/\n' "$(cat "$folder/port")" >"$folder/下载器扩展设置.ini"

# A shop of twelve items with small pictures, reached through the proxy
# variable as a user's proxy would carry the shop's pages.
mkdir "$folder/pictures"
colours=(firebrick darkorange gold olivedrab seagreen teal steelblue navy slateblue purple orchid sienna)
for i in $(seq 12); do
    convert -size 160x160 "gradient:white-${colours[i-1]}" "$folder/pictures/$i.jpg"
done
python3 "$tools/screenshots/shop.py" "$folder/pictures" >"$folder/shopport" &
shop=$!
trap 'kill $silent $shop 2>/dev/null; rm -rf "$folder"' EXIT
for _ in $(seq 50); do [ -s "$folder/shopport" ] && break; sleep 0.1; done
export http_proxy="http://127.0.0.1:$(cat "$folder/shopport")" no_proxy=127.0.0.1

# Runs inside the virtual display: keys go to the window that has the focus,
# as a user's would.
cat >"$folder/shots.sh" <<SCRIPT
set -euo pipefail
'$program' --home '$folder' & pid=\$!
trap 'kill \$pid 2>/dev/null || true' EXIT
sleep 1.2
import -window root "$outdir/splash.png"; echo "$outdir/splash.png"
for _ in \$(seq 50); do
    window=\$(xdotool search --onlyvisible --name '^Kestrow\$' 2>/dev/null | head -n1) && [ -n "\$window" ] && break
    sleep 0.2
done
xdotool windowfocus --sync "\$window"
sleep 2
shot() { sleep 0.8; import -window root "$outdir/\$1.png"; echo "$outdir/\$1.png"; }
keys() { xdotool key --delay 150 "\$@"; }
# Without a window manager nothing gives the focus back to the main window
# when a dialog closes: give it back before each menu.
menu() { xdotool windowfocus --sync "\$window"; sleep 0.3; keys "\$@"; }
shot window
menu alt+s; shot menu-settings
keys Return; shot dialog-download-parameters
keys Escape; sleep 0.5
menu alt+s Down Return; shot dialog-file-naming
keys Escape; sleep 0.5
menu alt+h Up Return; shot dialog-about
keys Escape; sleep 0.5
menu alt+l Up Return; sleep 4; shot login-window
keys Escape; sleep 0.5
# A shop listed, then shown as thumbnails (the address box and the check box
# "预览图" at their places in the window).
xdotool windowfocus --sync "\$window"
xdotool mousemove --window "\$window" 400 65 click 1
keys ctrl+a; xdotool type --delay 20 'http://shop1.taobao.com/'; keys Return
sleep 3
import -window "\$window" "$outdir/window-listed.png"; echo "$outdir/window-listed.png"
xdotool mousemove --window "\$window" 710 120 click 1
sleep 3; shot thumbnails
SCRIPT
xvfb-run -a -s "-screen 0 1024x768x24" bash "$folder/shots.sh"
