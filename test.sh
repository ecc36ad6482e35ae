#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test: the
# normal build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the intro's sources built for real mode.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$jobs"
# The web page, for its tests in headless Chromium (WebPage*).
tools/web/build-site.sh
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build and test with sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTORMHARBOUR_SANITIZE=ON \
  -DSTORMHARBOUR_BENCH=OFF > /dev/null
cmake --build build-sanitize -j "$jobs"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
# The web page's tests ran above: the browser is the same in both builds.
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -E '^Player|WebPage'
# The window's GL driver leaks and is unloaded before the leak check can name
# it; the window tests still run under AddressSanitizer, without leak checks.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -R '^Player'

echo "== the intro's sources for a 16-bit real-mode PC"
tools/dos_compile_check.sh build

# Most people configure with CMake's default generator (Unix Makefiles); the
# DOS program's own build rules must work there too, and give the same file.
if [ -f build/dos/STORMHBR.COM ]; then
  echo "== the DOS program with CMake's default generator"
  cmake -S . -B build-make -DSTORMHARBOUR_TESTS=OFF -DSTORMHARBOUR_BENCH=OFF > /dev/null
  cmake --build build-make --target dos_STORMHBR -j "$jobs" > /dev/null
  cmp build/dos/STORMHBR.COM build-make/dos/STORMHBR.COM
fi
