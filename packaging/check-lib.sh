# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The checks of check-package.sh, which sources this file and sets deb,
# work (a folder of its own) and root (the fresh Debian in it).

failures=0
checks=0
# The user who starts the programs in the fresh Debian.
user=u
home=/home/$user
# What may appear directly in the home folder: the standard folders of the
# freedesktop base directories.
allowed_in_home=(.cache .config .local)
icon_sizes=(16 22 24 32 48 64 128 256)
# How long the window runs before it is ended.
window_seconds=5

# check NAME COMMAND...: runs COMMAND, prints PASS or FAIL with what it said.
check() {
    local name=$1
    shift
    checks=$((checks + 1))
    if "$@" >"$work/check.log" 2>&1; then
        echo "PASS $name"
    else
        failures=$((failures + 1))
        echo "FAIL $name"
        sed 's/^/     /' "$work/check.log"
    fi
}

finish() {
    echo "== $((checks - failures)) of $checks checks passed in ${SECONDS}s"
    [ "$failures" -eq 0 ] && exit 0
    exit 1
}

# Mount points at or below $1, deepest first.
mounts_under() {
    awk -v r="$1" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts | sort -r
}

# Ends whatever still runs in the fresh Debian, unmounts what is mounted in
# the work folder and removes it, only once nothing is mounted below it.
cleanup() {
    set +e
    local process point
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ] && kill -KILL "${process#/proc/}"
    done
    for point in $(mounts_under "$work"); do
        umount "$point" || umount -l "$point"
    done
    if [ -n "$(mounts_under "$work")" ]; then
        echo "kept $work: still mounted: $(mounts_under "$work" | tr '\n' ' ')" >&2
        exit 1
    fi
    rm -rf --one-file-system "$work"
}

# Prints why this machine cannot build a fresh Debian and chroot into it, or
# fails when it can: root, chroot, mount and device nodes, as debootstrap
# needs them.
why_no_chroot() {
    local probe=$work/probe
    mkdir -p "$probe"
    if [ "$(id -u)" -ne 0 ]; then
        echo "not root"
    elif ! chroot / true 2>/dev/null; then
        echo "chroot is not permitted"
    elif ! mount -t tmpfs tmpfs "$probe" 2>/dev/null; then
        echo "mount is not permitted"
    elif ! umount "$probe" || ! mknod "$probe/null" c 1 3 2>/dev/null || ! echo >"$probe/null" 2>/dev/null; then
        echo "device nodes are not permitted"
    else
        return 1
    fi
}

# Commands in the fresh Debian, as root.
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"
}

# The user's commands: "${as_user[@]}" [NAME=VALUE...] COMMAND... starts
# COMMAND in the home folder, as a desktop session starts it, without a
# display. Set by add_user.
as_user=()

add_user() {
    in_root useradd --create-home --shell /bin/bash "$user"
    local uid
    uid=$(in_root id -u "$user")
    install -d -m 0700 -o "$uid" -g "$uid" "$root/run/user/$uid"
    ls -A "$root$home" >"$work/home-before"
    as_user=(chroot --userspec="$uid:$uid" --groups="$uid" "$root" env -i HOME="$home" USER="$user"
        LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="/run/user/$uid"
        sh -c 'cd "$HOME" && exec env "$@"' sh)
}

# The package's files, unpacked, checked as the desktop and the software
# centre read them.
check_extracted_package() {
    local tree=$work/tree
    dpkg-deb -x "$deb" "$tree"
    check "the package holds the programs, the desktop files, the manual pages and its documents" \
        has_every_file "$tree"
    check "the desktop entry is valid" desktop_entry_is_valid "$tree/usr/share/applications/kestrow.desktop"
    check "the metainfo is valid and names the desktop entry" appstreamcli validate-tree --no-net "$tree"
    check "each PNG icon has the size of its folder" icons_have_their_sizes "$tree"
    check "lintian finds no error (packaging/lintian.md names what it still says)" lintian_finds_no_error "$deb"
}

lintian_finds_no_error() {
    command -v lintian >/dev/null || { echo "needs lintian (./build.sh package installs it)"; return 1; }
    lintian --fail-on error --display-info "$1" 2>/dev/null
}

has_every_file() {
    local missing=0 path size
    local paths=(usr/bin/kestrow usr/bin/kestrow-cli usr/bin/kestrow-cipher usr/bin/kestrow-infoservice
        usr/share/applications/kestrow.desktop usr/share/metainfo/io.github.kestrow.Kestrow.metainfo.xml
        usr/share/man/man1/kestrow.1.gz usr/share/man/man1/kestrow-cli.1.gz
        usr/share/man/man1/kestrow-cipher.1.gz usr/share/man/man1/kestrow-infoservice.1.gz
        usr/share/doc/kestrow/copyright usr/share/doc/kestrow/changelog.Debian.gz
        usr/share/icons/hicolor/scalable/apps/kestrow.svg)
    for size in "${icon_sizes[@]}"; do
        paths+=("usr/share/icons/hicolor/${size}x${size}/apps/kestrow.png")
    done
    for path in "${paths[@]}"; do
        [ -f "$1/$path" ] || { echo "no /$path"; missing=1; }
    done
    return $missing
}

# desktop-file-validate leaves its exit status at 0 on warnings and hints (a
# missing main category is one): anything it says counts here.
desktop_entry_is_valid() {
    local said
    said=$(desktop-file-validate "$1" 2>&1) || { echo "$said"; return 1; }
    echo "$said"
    [ -z "$said" ]
}

icons_have_their_sizes() {
    local wrong=0 size kind
    for size in "${icon_sizes[@]}"; do
        kind=$(file -b "$1/usr/share/icons/hicolor/${size}x${size}/apps/kestrow.png")
        [[ $kind == "PNG image data, $size x $size,"* ]] || { echo "${size}x${size}: $kind"; wrong=1; }
    done
    return $wrong
}

# installable_groups "a (>= 1), b | c": every group of a Depends or
# Recommends field has a package that apt-cache knows; apt_cache is the
# command that asks (the host's, or the fresh Debian's).
apt_cache=(apt-cache)
installable_groups() {
    local missing=0 group alternative
    local IFS=,
    for group in $1; do
        IFS='|'
        local found=0
        for alternative in $group; do
            alternative=$(awk '{ print $1 }' <<<"$alternative")
            "${apt_cache[@]}" show "$alternative" >/dev/null 2>&1 && found=1
        done
        [ $found -eq 1 ] || { echo "no package for:$group"; missing=1; }
        IFS=,
    done
    return $missing
}

# The programs and the plugins Qt loads at run time (the xcb platform, the
# SVG icon engine and image reader, the JPEG reader of the thumbnails) and
# the login browser's process are installed, and each finds every library it
# needs.
libraries_resolve() {
    local broken=0 pattern found libraries
    for pattern in usr/bin/kestrow usr/bin/kestrow-cli usr/bin/kestrow-cipher usr/bin/kestrow-infoservice \
        'usr/lib/*/qt6/plugins/platforms/libqxcb.so' 'usr/lib/*/qt6/plugins/iconengines/libqsvgicon.so' \
        'usr/lib/*/qt6/plugins/imageformats/libqsvg.so' 'usr/lib/*/qt6/plugins/imageformats/libqjpeg.so' \
        usr/lib/qt6/libexec/QtWebEngineProcess; do
        found=$(compgen -G "$root/$pattern" | head -n 1) || true
        if [ -z "$found" ]; then
            echo "no /$pattern"
            broken=1
            continue
        fi
        found=${found#"$root"}
        if ! libraries=$(in_root ldd "$found" 2>&1); then
            echo "ldd $found: $libraries"
            broken=1
        elif grep 'not found' <<<"$libraries"; then
            echo "in $found"
            broken=1
        fi
    done
    return $broken
}

man_page_is_kestrows() {
    local page
    page=$(zcat "$root/usr/share/man/man1/kestrow.1.gz") || return 1
    grep -q '^\.TH KESTROW "1"' <<<"$page" && grep -q '^kestrow \\- ' <<<"$page"
}

# Both print on standard output, as GNU programs do, whatever else goes to
# standard error.
version_is() {
    local said
    said=$("${as_user[@]}" timeout 30 kestrow --version) || { echo "$said"; return 1; }
    echo "$said"
    [ "$(wc -l <<<"$said")" -eq 1 ] && [[ $said == *"$1"* ]]
}

cli_help_prints_usage() {
    local said
    said=$("${as_user[@]}" timeout 30 kestrow-cli --help) || { echo "$said"; return 1; }
    echo "$said"
    grep -qi 'usage' <<<"$said"
}

# The desktop entry's command, without its field codes, on Qt's offscreen
# platform: it must still run after $window_seconds seconds, and SIGTERM
# must end it.
window_runs() {
    local command program
    command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/kestrow.desktop" | head -n 1)
    command=${command//%[fFuUdDnNickvm]/}
    # Every step execs the next: $! is the program itself.
    (exec "${as_user[@]}" QT_QPA_PLATFORM=offscreen sh -c "exec $command") >"$work/window.log" 2>&1 &
    program=$!
    sleep "$window_seconds"
    if ! kill -0 "$program" 2>/dev/null; then
        local status=0
        wait "$program" || status=$?
        echo "\"$command\" ended by itself with status $status within ${window_seconds}s:"
        cat "$work/window.log"
        return 1
    fi
    kill -TERM "$program"
    for _ in $(seq 50); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$program" 2>/dev/null; then
        kill -KILL "$program"
        wait "$program" || true
        echo "\"$command\" was still running 10s after SIGTERM"
        return 1
    fi
    wait "$program" || true
}

home_gets_nothing_new() {
    local entry new=0
    while read -r entry; do
        grep -qxF -- "$entry" "$work/home-before" && continue
        [[ " ${allowed_in_home[*]} " == *" $entry "* ]] && continue
        echo "new in $home: $entry"
        new=1
    done < <(ls -A "$root$home")
    return $new
}

program_folder_is_private() {
    local folder=$root$home/.local/share/kestrow
    if [ ! -f "$folder/soft.dat" ]; then
        echo "no $home/.local/share/kestrow/soft.dat; the home folder holds:"
        ls -lAn "$root$home"
        return 1
    fi
    local mode
    mode=$(stat -c %a "$folder")
    [ "$mode" = 700 ] || { echo "$home/.local/share/kestrow has mode $mode"; return 1; }
}
