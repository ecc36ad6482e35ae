#!/usr/bin/env bash
# Installs what building, running and testing the intro needs on Debian 12,
# through apt-get (with sudo when not root). Installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config g++-multilib
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libsdl2-dev libadplug-dev libfluidsynth-dev fluid-soundfont-gm librtmidi-dev
  libfreetype-dev fonts-dejavu-core
  mandoc chromium ffmpeg sox xvfb xdotool x11-apps imagemagick dosbox fluidsynth timidity
  lintian desktop-file-utils
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
