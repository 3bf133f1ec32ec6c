#!/usr/bin/env bash
# Installs the Debian packages Nightreel builds and runs with. Safe to run again: it only
# calls apt-get when something is missing.
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config ccache
      libbullet-dev librecast-dev libsdl2-dev libopenal-dev nlohmann-json3-dev
      libglm-dev libstb-dev libtinygltf-dev libegl-dev libgl-dev libgles-dev libegl1-mesa-dev libgl1-mesa-dri libosmesa6-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-dejavu-core xvfb xauth strace
      clang libclang-rt-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
