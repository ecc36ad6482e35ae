#!/usr/bin/env bash
# Every variable of the intro must be a PROGRAM_VARIABLE, so that a native
# host can reload the program image before each run. Lists any that sit in
# the ordinary data or bss sections of the given archives instead.
set -euo pipefail
status=0
for archive in "$@"; do
  stray=$(objdump -t "$archive" | awk '$0 ~ / (\.data|\.bss)(\.[^ ]*)?[ \t]/ && $NF !~ /^\./ {print $NF}' | sort -u)
  if [ -n "$stray" ]; then
    echo "$archive: variables outside PROGRAM_VARIABLE:"
    echo "$stray" | sed 's/^/  /'
    status=1
  fi
done
exit $status
