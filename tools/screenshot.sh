#!/usr/bin/env bash
# Takes a screenshot of the real window under a virtual display, started in
# an empty program folder so no settings of yours are read or written.
#   tools/screenshot.sh [OUT.png] [SECONDS]   (build first: ./build.sh test)
set -euo pipefail
out=$(realpath -m "${1:-kestrow-window.png}")
seconds=${2:-3}
program=$(cd "$(dirname "$0")/.." && pwd)/build/kestrow
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }
for tool in xvfb-run import; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb imagemagick)" >&2; exit 2; }
done
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c \
    "'$program' & pid=\$!; sleep $seconds; import -window root '$out'; kill \$pid; wait \$pid || true"
echo "$out"
