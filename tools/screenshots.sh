#!/usr/bin/env bash
# Takes screenshots of the real program under a virtual display, started in
# an empty program folder so no settings of yours are read or written: the
# main window, its settings menu open, both option dialogs and the About box.
#   tools/screenshots.sh [OUTDIR]   (build first: ./build.sh test, or ./build.sh screenshots)
set -euo pipefail
outdir=$(realpath -m "${1:-screenshots}")
program=$(cd "$(dirname "$0")/.." && pwd)/build/kestrow
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }
for tool in xvfb-run import xdotool; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb imagemagick xdotool)" >&2; exit 2; }
done
mkdir -p "$outdir"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# Runs inside the virtual display: keys go to the window that has the focus,
# as a user's would.
cat >"$folder/shots.sh" <<SCRIPT
set -euo pipefail
'$program' & pid=\$!
trap 'kill \$pid 2>/dev/null || true' EXIT
for _ in \$(seq 50); do
    window=\$(xdotool search --name '^Kestrow\$' 2>/dev/null | head -n1) && [ -n "\$window" ] && break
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
keys Escape
SCRIPT
xvfb-run -a -s "-screen 0 1024x768x24" bash "$folder/shots.sh"
