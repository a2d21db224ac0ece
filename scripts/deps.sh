#!/bin/sh
# Installs the Debian packages that building and testing need, when they are missing.
# As root it installs them with apt-get; otherwise it prints the one line to run and fails.
set -eu
packages="cmake g++ make pkg-config libgtest-dev libncurses-dev libasound2-dev libvterm-dev faketime sox libsox-fmt-base"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install$missing" >&2
  exit 1
fi
