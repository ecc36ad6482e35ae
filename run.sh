#!/usr/bin/env bash
# Builds the intro (installing what it needs) and runs it; options go to
# stormharbour, e.g. ./run.sh --headless --seconds 30 --screenshot shot.png
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target stormharbour
exec build/stormharbour "$@"
