#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# packaging/check-package.sh DEB
# Installs DEB into a fresh Debian 12 (debootstrap minbase) with apt, which
# brings in only what the package declares, and starts the programs there as
# a user would: kestrow --version, kestrow-cli --help, and the window from its
# desktop entry, started in the user's home folder as a desktop launcher does.
# The window must still run when it is ended after a few seconds, must leave
# no file directly in the home folder and must keep its files in
# ~/.local/share/kestrow, readable by the user alone.
#
# That needs root (debootstrap, chroot, mount). A machine that cannot give
# those gets a check of the package's contents and of its dependencies
# against the apt lists instead; a network failure fails the check.
# KESTROW_DEBIAN_MIRROR names another Debian mirror. Every check runs; the
# exit status is 1 when one failed.
set -euo pipefail

[ $# -eq 1 ] && [ -f "$1" ] || { sed -n '3,16p' "$0" >&2; exit 2; }
deb=$(realpath "$1")
mirror=${KESTROW_DEBIAN_MIRROR:-http://deb.debian.org/debian}
# shellcheck source=check-lib.sh
source "$(dirname "$0")/check-lib.sh"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/kestrow-check.XXXXXX")
root=$work/root
trap cleanup EXIT
trap 'exit 130' INT TERM

version=$(dpkg-deb -f "$deb" Version)
echo "== $deb"
dpkg-deb -f "$deb" Version Depends Recommends
check_extracted_package

if reason=$(why_no_chroot); then
    echo "== This machine cannot run the package in a fresh Debian ($reason):"
    echo "   its dependencies are checked against the apt lists only"
    for field in Depends Recommends; do
        check "every group of $field has a package" installable_groups "$(dpkg-deb -f "$deb" "$field")"
    done
    finish
fi
command -v debootstrap >/dev/null || { echo "needs debootstrap (./build.sh package installs it)" >&2; exit 1; }

echo "== debootstrap --variant=minbase bookworm from $mirror"
mkdir "$root"
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 20 "$work/debootstrap.log" >&2
    echo "debootstrap failed" >&2
    exit 1
fi
mount -t proc proc "$root/proc"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
cp "$deb" "$root/tmp/"
echo "== apt-get install --no-install-recommends /tmp/$(basename "$deb")"
if ! in_root sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "$0"' "/tmp/$(basename "$deb")" >"$work/apt.log" 2>&1; then
    tail -n 20 "$work/apt.log" >&2
    echo "the package did not install" >&2
    exit 1
fi

check "the programs and the plugins Qt loads find every library" libraries_resolve
check "Qt's Chinese texts are installed" test -f "$root/usr/share/qt6/translations/qtbase_zh_CN.qm"
apt_cache=(in_root apt-cache)
check "every group of Recommends has a package" installable_groups "$(dpkg-deb -f "$deb" Recommends)"
check "the manual page is kestrow's" man_page_is_kestrows

add_user
check "kestrow --version prints the version" version_is "${version%-*}"
check "kestrow-cli --help prints the usage" cli_help_prints_usage
check "the window from the desktop entry runs until it is ended" window_runs
check "the home folder gets no files of the program" home_gets_nothing_new
check "the program's files are in ~/.local/share/kestrow, mode 0700" program_folder_is_private
finish
