#!/usr/bin/env bash
# Compiles every source of the intro (frame, screen, effects, music and the
# data, packed ones included) as 16-bit real-mode code, so the DOS build
# never needs a rewrite. Usage: tools/dos_compile_check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD_DIR}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

flags=(-std=c++20 -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -nostdlib -fno-pie -O2
       -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector -fno-threadsafe-statics
       -Wall -Wextra -Werror -DPC_DOS -Isrc -c)
count=0
for source in src/frame/*.cpp src/screen/*.cpp src/effects/*.cpp src/music/*.cpp \
              $(ls src/data/*.cpp 2>/dev/null) "$build"/generated/*.cpp; do
  g++ "${flags[@]}" "$source" -o "$out/$(basename "$source").o"
  count=$((count + 1))
done
echo "$count intro sources compile for real mode"
