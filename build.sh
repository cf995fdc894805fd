#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian machine for Kestrow and builds it.
#
#   ./build.sh run              install what is missing, build, start Kestrow
#   ./build.sh test             install what is missing, build, run every test
#   ./build.sh sanitize         the test suites under ASan+UBSan, then under TSan
#   ./build.sh fuzz [SECONDS]   build the fuzz targets with clang and run each
#   ./build.sh bench            build the benchmarks (Release) and run them
#   ./build.sh screenshots [DIR]  build, then screenshot the window and its dialogs
#   ./build.sh package          build a Release .deb in build-package/ and print its path
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools libgl-dev zlib1g-dev
    libcurl4-openssl-dev
    qt6-svg-dev qt6-webengine-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    clang libclang-rt-14-dev lld
    xvfb fonts-wqy-microhei
    curl openssl
    ccache
    librsvg2-bin help2man desktop-file-utils appstream
    aria2
)

# The tools the benchmarks compare with (aria2, which the tests start as a
# daemon, comes with the packages above).
BENCH_PACKAGES=(curl)
# What the screenshot script drives the real window with, the window manager
# it runs under, and the zh_CN.UTF-8 locale of the users' own screenshots.
SCREENSHOT_PACKAGES=(imagemagick xdotool openbox locales)
# What CPack's Debian generator runs, and what packaging/check-package.sh
# builds a fresh Debian with and checks the package with (lintian).
PACKAGE_PACKAGES=(dpkg-dev file debootstrap lintian)

install_packages() {
    local missing=()
    for package in "${PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build DIR [CMAKE OPTIONS...]
build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir"
}

# run_tests BUILD_DIR: the suites run four tests at a time, unless
# KESTROW_TEST_JOBS says otherwise: most of them wait on timers and servers
# rather than on the processor, so even two cores keep four busy.
run_tests() {
    ctest --test-dir "$1" --output-on-failure --timeout 600 -j "${KESTROW_TEST_JOBS:-4}"
}

# The everyday tree: optimised, with the line tables a backtrace needs (a
# third less compile time than full debug information; build Debug for the
# variables too).
dev_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

command=${1:-}
case "$command" in
run)
    install_packages
    build build "${dev_flags[@]}"
    exec ./build/kestrow
    ;;
test)
    install_packages
    build build "${dev_flags[@]}"
    run_tests build
    ;;
sanitize)
    install_packages
    # -O1 -g1: what the sanitizers need for their reports (lines and
    # functions of every frame) at a good part less compile and link time.
    # The program's sources compile in batches (unity build): the test tree
    # compiles each alone, so no forgotten include hides here.
    sanitizer_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DKESTROW_APP=OFF -DKESTROW_LOGIN=OFF
                     -DCMAKE_UNITY_BUILD=ON)
    build build-asan -DKESTROW_SANITIZE=address,undefined "${sanitizer_flags[@]}"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
    build build-tsan -DKESTROW_SANITIZE=thread "${sanitizer_flags[@]}"
    # die_after_fork=0: a test starts openssl while the test server runs.
    TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 suppressions=$PWD/tests/tsan.supp" run_tests build-tsan
    ;;
fuzz)
    install_packages
    # Without precompiled headers: a source that forgets an include of its
    # own fails here. -O1 -g1 as for the sanitizer trees.
    CXX=clang++ build build-fuzz -DKESTROW_FUZZ=ON -DKESTROW_TESTS=OFF -DKESTROW_APP=OFF \
        -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
    fuzz/run.sh build-fuzz "${2:-60}"
    ;;
bench)
    install_packages "${BENCH_PACKAGES[@]}"
    build build-bench -DCMAKE_BUILD_TYPE=Release -DKESTROW_BENCH=ON -DKESTROW_TESTS=OFF -DKESTROW_APP=ON
    for benchmark in build-bench/bench/*_bench; do
        "$benchmark" "${@:2}"
    done
    ;;
screenshots)
    install_packages "${SCREENSHOT_PACKAGES[@]}"
    if ! locale -a | grep -qix 'zh_CN.utf8'; then
        sudo=()
        [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        "${sudo[@]}" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
    fi
    build build "${dev_flags[@]}"
    tools/screenshots.sh "${2:-screenshots}"
    ;;
package)
    install_packages "${PACKAGE_PACKAGES[@]}"
    # In batches (unity build): the same code, in half the compile time.
    build build-package -DCMAKE_BUILD_TYPE=Release -DKESTROW_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_UNITY_BUILD=ON
    rm -f build-package/kestrow_*.deb
    (cd build-package && cpack -G DEB)
    ls "$PWD"/build-package/kestrow_*.deb
    ;;
*)
    sed -n '3,11p' "$0"
    exit 2
    ;;
esac
