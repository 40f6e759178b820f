#!/usr/bin/env bash
# Installs what the browser build needs from Debian, only what is missing: the emscripten compiler, tcl (SQLite's
# amalgamation step), chromium (the browser test), npm when no node package manager is there, and a deb-src line
# for the configured mirror so that the dependencies can be built from Debian's own sources; then the browser test's
# driver from npm, exactly as its lock file says, without the browser it would otherwise download.
set -euo pipefail

packages=(emscripten tcl chromium dpkg-dev xz-utils)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]} and a deb-src line" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

# A deb-src entry mirroring every deb entry already configured (deb822 files and one-line lists alike).
src_file=/etc/apt/sources.list.d/patrol-deb-src.sources
need_update=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q 'debian' "$f" || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' >/tmp/patrol-deb-src.list || true
    [ -s /tmp/patrol-deb-src.list ] && $sudo cp /tmp/patrol-deb-src.list /etc/apt/sources.list.d/patrol-deb-src.list
  fi
  [ -s "$tmp" ] && $sudo cp "$tmp" "$src_file"
  rm -f "$tmp"
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  echo "Installing for the browser build: ${missing[*]:-} (and the deb-src line)"
  $sudo apt-get update -q
  [ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The driver's modules, again whenever the lock file is newer than what was installed from it.
driver="$(cd "$(dirname "$0")/.." && pwd)/apps/web/browser-test"
if [ ! -f "$driver/node_modules/.package-lock.json" ] || [ "$driver/package-lock.json" -nt "$driver/node_modules/.package-lock.json" ]; then
  echo "Installing the browser test's driver (npm ci in $driver)"
  (cd "$driver" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
