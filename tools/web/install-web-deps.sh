#!/usr/bin/env bash
# Installs what building and testing the web page needs on Debian 12, on top
# of tools/install-deps.sh: emscripten and Binaryen, Chromium (headless, for
# the tests), the General MIDI sound font and the console font, Node.js and
# npm; Debian's adplug source (for its Nuked OPL3 core, through a deb-src
# entry for the same archive) in build-web/adplug/; and the npm packages of
# tools/web/package-lock.json in build-web/npm/. Installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

packages=(emscripten binaryen chromium timgm6mb-soundfont console-setup-linux dpkg-dev xz-utils)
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

# The Nuked OPL3 core as Debian's adplug source package carries it.
adplug=build-web/adplug
if ! ls "$adplug"/adplug-*/src/nukedopl.c > /dev/null 2>&1; then
  list=/etc/apt/sources.list.d/stormharbour-web-src.sources
  if [ ! -f "$list" ]; then
    # The source twin of the archive the machine already uses for bookworm.
    uri=$(grep -h -m1 -o 'http[^ ]*debian/\?$' /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list 2>/dev/null \
      | head -n1 || true)
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "${uri:-http://deb.debian.org/debian}" | "${sudo[@]}" tee "$list" > /dev/null
  fi
  "${sudo[@]}" apt-get update -qq -o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=- -o APT::Get::List-Cleanup=0
  rm -rf "$adplug" && mkdir -p "$adplug"
  (cd "$adplug" && apt-get source -qq adplug > /dev/null 2>&1) || { echo "apt-get source adplug failed" >&2; exit 1; }
fi

# The npm packages, exactly as the lock file names them. puppeteer-core
# drives the machine's Chromium and never downloads a browser.
npm_dir=build-web/npm
if ! cmp -s tools/web/package-lock.json "$npm_dir/package-lock.json" || [ ! -d "$npm_dir/node_modules" ]; then
  rm -rf "$npm_dir" && mkdir -p "$npm_dir"
  cp tools/web/package.json tools/web/package-lock.json "$npm_dir/"
  (cd "$npm_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
