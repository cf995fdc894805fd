#!/usr/bin/env bash
# Takes screenshots of the real program under a virtual display, started in
# an empty program folder so no settings of yours are read or written: the
# start-up picture, the main window, its settings menu open, both option
# dialogs, the About box and the login window.
#   tools/screenshots.sh [OUTDIR]   (build first: ./build.sh test, or ./build.sh screenshots)
set -euo pipefail
outdir=$(realpath -m "${1:-screenshots}")
program=$(cd "$(dirname "$0")/.." && pwd)/build/kestrow
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }
for tool in xvfb-run import xdotool python3; do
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
trap 'kill $silent 2>/dev/null; rm -rf "$folder"' EXIT
for _ in $(seq 50); do [ -s "$folder/port" ] && break; sleep 0.1; done
printf '[信息服务]\n地址1=http://127.0.0.1:%s/\n' "$(cat "$folder/port")" >"$folder/下载器扩展设置.ini"

# Runs inside the virtual display: keys go to the window that has the focus,
# as a user's would.
cat >"$folder/shots.sh" <<SCRIPT
set -euo pipefail
'$program' & pid=\$!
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
keys Escape
SCRIPT
xvfb-run -a -s "-screen 0 1024x768x24" bash "$folder/shots.sh"
