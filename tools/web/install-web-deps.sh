#!/usr/bin/env bash
# Installs what building and testing the web page needs on Debian 12, on top
# of tools/install-deps.sh: emscripten and Binaryen, Chromium (headless, for
# the tests), the General MIDI sound font and the console font, Node.js and
# npm; Debian's adplug and zlib sources (for the Nuked OPL3 core and the PNG
# writer, through a deb-src entry for the same archive) in build-web/adplug/
# and build-web/zlib/; unzip (the kit's site test); and the npm packages of
# tools/web/package-lock.json in build-web/npm/. Installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

packages=(emscripten binaryen chromium timgm6mb-soundfont console-setup-linux dpkg-dev xz-utils unzip)
command -v node > /dev/null || packages+=(nodejs)
command -v npm > /dev/null || packages+=(npm)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages of the archive the machine already uses for bookworm:
# source_package NAME FOLDER FILE unpacks NAME into FOLDER unless FILE is there.
source_list=/etc/apt/sources.list.d/stormharbour-web-src.sources
source_package() {
  local name=$1 folder=$2 file=$3
  ls "$folder"/$name-*/"$file" > /dev/null 2>&1 && return 0
  if [ ! -f "$source_list" ]; then
    uri=$(grep -h -m1 -o 'http[^ ]*debian/\?$' /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list 2>/dev/null \
      | head -n1 || true)
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "${uri:-http://deb.debian.org/debian}" | "${sudo[@]}" tee "$source_list" > /dev/null
  fi
  "${sudo[@]}" apt-get update -qq -o Dir::Etc::sourcelist="$source_list" -o Dir::Etc::sourceparts=- \
    -o APT::Get::List-Cleanup=0
  rm -rf "$folder" && mkdir -p "$folder"
  (cd "$folder" && apt-get source -qq "$name" > /dev/null 2>&1) || { echo "apt-get source $name failed" >&2; exit 1; }
}
# The Nuked OPL3 core as Debian's adplug source package carries it, and zlib.
source_package adplug build-web/adplug src/nukedopl.c
source_package zlib build-web/zlib deflate.c

# The npm packages, exactly as the lock file names them. puppeteer-core
# drives the machine's Chromium and never downloads a browser.
npm_dir=build-web/npm
if ! cmp -s tools/web/package-lock.json "$npm_dir/package-lock.json" || [ ! -d "$npm_dir/node_modules" ]; then
  rm -rf "$npm_dir" && mkdir -p "$npm_dir"
  cp tools/web/package.json tools/web/package-lock.json "$npm_dir/"
  (cd "$npm_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
