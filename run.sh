#!/usr/bin/env bash
# Builds the intro (installing what it needs) and runs it; options go to
# stormharbour, e.g. ./run.sh --headless --seconds 30 --screenshot shot.png
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

# ./run.sh --web [--port N]: builds the web page and serves build-web/site
# on 127.0.0.1 until Ctrl+C.
if [ "${1:-}" = "--web" ]; then
  port=8000
  if [ "${2:-}" = "--port" ]; then
    port=${3:?"--port needs a number"}
  elif [ $# -gt 1 ]; then
    echo "usage: ./run.sh --web [--port N]" >&2
    exit 2
  fi
  tools/web/build-site.sh
  exec node tools/web/static_server.mjs build-web/site "$port"
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target stormharbour
exec build/stormharbour "$@"
