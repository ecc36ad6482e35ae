#!/usr/bin/env bash
# Builds the web page into build-web/site/: the intro, the emulated PC and
# the sound engine as WebAssembly (emscripten), the page's files, the
# synthesizer and the fonts. Any static web server can serve the folder.
# The packed data comes from the native build in build/ (made here too).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
tools/web/install-web-deps.sh

# The packers run natively; their generated sources go into the page too.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target packed_board_block_data intro_facts_header board_assets \
  > /dev/null

# Debian's emscripten runs its JavaScript tools with Debian's node modules;
# its frozen library cache is used as shipped (EM_CACHE unset).
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE
adplug=$(ls -d build-web/adplug/adplug-*/ | head -n1)
zlib=$(ls -d build-web/zlib/zlib-*/ | head -n1)
emcmake cmake -S src/host/web -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DNATIVE_GENERATED_DIR="$root/build/generated" -DADPLUG_SOURCE_DIR="$root/$adplug" -DZLIB_SOURCE_DIR="$root/$zlib" \
  -DNPM_MODULES_DIR="$root/build-web/npm/node_modules" -DSITE_DIR="$root/build-web/site" > /dev/null
# The folder holds the site's files and nothing else: one that left the page
# does not linger.
rm -rf build-web/site
cmake --build build-web/cmake
# The kit makes a board's DOS program from the built one, beside the page
# (none where this machine cannot build it).
if cmake --build build --target dos_STORMHBR > /dev/null 2>&1 && [ -f build/dos/STORMHBR.COM ]; then
  cp build/dos/STORMHBR.COM build-web/site/STORMHBR.COM
fi
