#!/usr/bin/env bash
# The native host asks the machine, never the intro: of the intro's own
# headers only its entry point may appear in host code. Lists every other
# include of the intro's folders under the given host source folder.
set -euo pipefail
host_dir=$1
stray=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(frame|screen|effects|music|data)/' "$host_dir" \
  | grep -vE '#[[:space:]]*include[[:space:]]*"frame/entry\.h"' || true)
if [ -n "$stray" ]; then
  echo "host code includes the intro's headers (ask the machine instead):"
  echo "$stray" | sed 's/^/  /'
  exit 1
fi
