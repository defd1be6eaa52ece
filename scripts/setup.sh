#!/usr/bin/env bash
# Installs what the build needs, from Debian's packages, when something is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev libsqlite3-dev libxlsxwriter-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev libgl-dev locales poppler-utils)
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
