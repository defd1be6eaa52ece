#!/usr/bin/env bash
# Installs what the build needs, from Debian's packages (scripts/packages.txt), when something is
# missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$root/scripts/packages.txt")
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# An Italian locale, so the tests also check number texts under a decimal-comma locale.
if ! locale -a 2>/dev/null | grep -qi '^it_IT\.utf-\?8$'; then
    $SUDO localedef -i it_IT -f UTF-8 it_IT.UTF-8 || echo "it_IT.UTF-8 locale not available"
fi
