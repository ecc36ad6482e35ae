#!/usr/bin/env bash
# Builds the intro (installing what it needs) and runs it; options go to
# stormharbour, e.g. ./run.sh --headless --seconds 30 --screenshot shot.png
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

# Runs a build step saying nothing unless it fails: then its output and
# its status.
quietly() {
  local log status=0
  log=$(mktemp)
  "$@" > "$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$log" >&2
    rm -f "$log"
    echo "stormharbour: the build failed (status $status); its output is above" >&2
    exit "$status"
  fi
  rm -f "$log"
}

# ./run.sh --web [--port N]: builds the web page and serves build-web/site
# on 127.0.0.1 until Ctrl+C. The port is checked before the build.
if [ "${1:-}" = "--web" ]; then
  port=8000
  if [ $# -eq 3 ] && [ "$2" = "--port" ]; then
    port=$3
  elif [ $# -ne 1 ]; then
    echo "usage: ./run.sh --web [--port N]" >&2
    exit 2
  fi
  if ! [[ $port =~ ^[1-9][0-9]{0,4}$ ]] || [ "$port" -gt 65535 ]; then
    echo "stormharbour: --port needs a whole number from 1 to 65535, not '$port'" >&2
    exit 2
  fi
  # Binding is the real test (in use, or below 1024 without root); without
  # node yet, a connection that succeeds means the port is taken.
  if command -v node > /dev/null; then
    problem=$(node -e 'const s = require("net").createServer();
      s.once("error", (e) => { console.log(e.code); process.exit(1); });
      s.listen(Number(process.argv[1]), "127.0.0.1", () => s.close());' "$port") || true
  elif (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null; then
    problem=EADDRINUSE
  else
    problem=
  fi
  case "$problem" in
    "") ;;
    EADDRINUSE) echo "stormharbour: port $port on 127.0.0.1 is in use; choose another with --port N" >&2; exit 1 ;;
    *) echo "stormharbour: cannot listen on 127.0.0.1:$port ($problem); choose another with --port N" >&2; exit 1 ;;
  esac
  quietly tools/web/build-site.sh
  exec node tools/web/static_server.mjs build-web/site "$port"
fi
build_native() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build --target stormharbour
}
quietly build_native
exec build/stormharbour "$@"
