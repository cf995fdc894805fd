#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes screenshots of the real program under a virtual display with a window
# manager (openbox), started in an empty program folder so no settings of
# yours are read or written: the start-up picture, the main window, its
# settings menu open, both option dialogs (the file naming dialog with the
# Tab key on its help link), the batch dialog, a message box, the About box, the login window,
# a listed shop as a list (the window alone: the README's picture) and as
# thumbnails, the end line of its download, the message when no file manager
# shows its folder, the find window finding nothing, the user's guide, and a
# shop that asks for a check: its message and the login window opened at
# the check's page. The program reads today's pages, without pauses between
# a site's pages. The shots are taken in the users' locale, zh_CN.UTF-8, into
# OUTDIR, once more in the C locale into OUTDIR/C, and with the window in
# English (in the same locale) into OUTDIR/en.
#   tools/screenshots.sh [OUTDIR]   (build first: ./build.sh test, or ./build.sh screenshots)
set -euo pipefail
outdir=$(realpath -m "${1:-screenshots}")
tools=$(cd "$(dirname "$0")" && pwd)
program=$(dirname "$tools")/build/kestrow
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }
for tool in xvfb-run import convert xdotool python3 openbox; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb imagemagick xdotool python3 openbox)" >&2; exit 2; }
done
locale -a | grep -qix 'zh_CN.utf8' || {
    echo "needs the locale zh_CN.UTF-8 (apt-get install locales; localedef -i zh_CN -f UTF-8 zh_CN.UTF-8)" >&2
    exit 2
}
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
time.sleep(300)
' >"$folder/port" &
silent=$!
for _ in $(seq 50); do [ -s "$folder/port" ] && break; sleep 0.1; done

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
# as a user's would. Arguments: the program folder and the folder of the shots.
cat >"$folder/shots.sh" <<SCRIPT
set -euo pipefail
home=\$1 out=\$2
# Where the links and check boxes above the grid lie, in hundredths of the
# window's width: English captions take more room.
findx=79 previewx=88
[ "\${3:-zh}" = en ] && findx=76 previewx=84
openbox & wm=\$!
'$program' --home "\$home" & pid=\$!
trap 'kill \$pid \$wm 2>/dev/null || true' EXIT
sleep 1.2
import -window root "\$out/splash.png"; echo "\$out/splash.png"
for _ in \$(seq 50); do
    window=\$(xdotool search --onlyvisible --name '^Kestrow\$' 2>/dev/null | head -n1) && [ -n "\$window" ] && break
    sleep 0.2
done
xdotool windowactivate --sync "\$window"
sleep 2
shot() { sleep 0.8; import -window root "\$out/\$1.png"; echo "\$out/\$1.png"; }
keys() { xdotool key --delay 150 "\$@"; }
menu() { xdotool windowactivate --sync "\$window"; sleep 0.3; keys "\$@"; }
shot window
menu alt+s; shot menu-settings
keys Return; shot dialog-download-parameters
# No threads: the message box over the dialog, with its whole caption.
keys ctrl+a 0 Return; shot message-box
keys Return Escape; sleep 0.5
menu alt+s Down Return; sleep 0.5
# Tab from the last edit onto the help link.
for _ in \$(seq 8); do keys Tab; done
shot dialog-file-naming
keys Escape; sleep 0.5
# "批量下载…", the third entry from the foot of the settings menu.
menu alt+s Up Up Up Return; sleep 0.5; shot dialog-batch
keys Escape; sleep 0.5
menu alt+h Up Return; shot dialog-about
keys Escape; sleep 0.5
menu alt+l Up Return; sleep 4; shot login-window
keys Escape; sleep 0.5
# A shop listed, then shown as thumbnails (the address box and the check box
# "预览图" found by their places in the window).
xdotool windowactivate --sync "\$window"
eval "\$(xdotool getwindowgeometry --shell "\$window")"
xdotool mousemove --window "\$window" \$((WIDTH * 55 / 100)) \$((HEIGHT * 11 / 100)) click 1
keys ctrl+a; xdotool type --delay 20 'http://shop1.taobao.com/'; keys Return
sleep 3
import -window "\$window" "\$out/window-listed.png"; echo "\$out/window-listed.png"
xdotool mousemove --window "\$window" \$((WIDTH * previewx / 100)) \$((HEIGHT * 21 / 100)) click 1
sleep 3; shot thumbnails
# Back to the list; every item selected ("全选") and downloaded ("下载").
xdotool mousemove --window "\$window" \$((WIDTH * previewx / 100)) \$((HEIGHT * 21 / 100)) click 1
sleep 2
xdotool mousemove --window "\$window" \$((WIDTH * 96 / 100)) \$((HEIGHT * 21 / 100)) click 1
xdotool mousemove --window "\$window" \$((WIDTH * 95 / 100)) \$((HEIGHT * 11 / 100)) click 1
sleep 6
import -window "\$window" "\$out/download-done.png"; echo "\$out/download-done.png"
# "打开" with no file manager on the display.
xdotool mousemove --window "\$window" \$((WIDTH * 95 / 100)) \$((HEIGHT * 17 / 100)) click 1
shot open-folder-message
keys Return; sleep 0.5
# "查找" with a keyword no item holds.
xdotool mousemove --window "\$window" \$((WIDTH * findx / 100)) \$((HEIGHT * 21 / 100)) click 1
sleep 0.5; xdotool type --delay 20 'zzz'; keys Return
shot find-not-found
keys Escape; sleep 0.5
menu alt+h Return; sleep 1; shot manual
keys Escape; sleep 0.5
# A shop that asks for a check: the message, then its page in the login window.
xdotool windowactivate --sync "\$window"
xdotool mousemove --window "\$window" \$((WIDTH * 55 / 100)) \$((HEIGHT * 11 / 100)) click 1
keys ctrl+a; xdotool type --delay 20 'http://shop2.taobao.com/'; keys Return
sleep 3; shot check-message
keys Return; sleep 5; shot login-window-check
keys Escape; sleep 0.5
SCRIPT

# shots LOCALE OUTDIR [LANGUAGE]: one set of shots, in a program folder of its
# own, the window speaking LANGUAGE (zh or en; the default: zh).
shots() {
    local home="$folder/home-$1-${3:-zh}"
    mkdir -p "$home" "$2"
    printf '[信息服务]\n地址1=http://127.0.0.1:%s/\n' "$(cat "$folder/port")" >"$home/下载器扩展设置.ini"
    printf '[页面]\n读取新版页面=1\n[数据服务]\n间隔毫秒=0\n随机毫秒=0\n' >"$home/kestrow.ini"
    # The documents folder, where the download goes, lies in the shots' folder.
    mkdir -p "$home/user"
    HOME="$home/user" XDG_DATA_HOME="$home/user/data" \
    LANG=$1 LC_ALL=$1 LANGUAGE= KESTROW_LANG=${3:-zh} \
        xvfb-run -a -s "-screen 0 1024x768x24" bash "$folder/shots.sh" "$home" "$2" "${3:-zh}"
}
shots zh_CN.UTF-8 "$outdir"
shots C "$outdir/C"
shots zh_CN.UTF-8 "$outdir/en" en
