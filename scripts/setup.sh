#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine needs to build, run and test Brivel,
# and fetches the pinned icon and font packages. Does nothing that is already done.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev mold
  qt6-base-dev qt6-declarative-dev qt6-svg-dev
  qtkeychain-qt6-dev qt6-qpa-plugins libfontconfig-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qttest
  xvfb xdotool imagemagick x11-utils dbus gnome-keyring libsecret-tools fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some Node.js builds and as its own Debian package with others.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$here/scripts/fetch-assets.sh"
