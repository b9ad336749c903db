#!/usr/bin/env bash
# Installs the Debian packages Vorn3 needs, skipping those already there.
#   install-deps.sh        what building and running the game needs
#   install-deps.sh test   that, and what the tests and benchmarks need
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  libsdl1.2-dev libopenal-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev libminizip-dev
  libcurl4-openssl-dev libstb-dev libirrlicht-dev libmpg123-dev
  libgl-dev libgl1-mesa-dri libx11-dev libegl-dev libgles-dev hershey-fonts-data
)
if [ "${1:-}" = test ]; then
  packages+=(
    googletest libbenchmark-dev rapidjson-dev liblua5.4-dev clang libclang-rt-dev
    g++-powerpc-linux-gnu qemu-user
    xvfb xauth tmux libxtst6 strace time bc
    unzip python3 imagemagick ffmpeg libavcodec-dev libavformat-dev libavutil-dev
    libbullet-dev libvorbis-dev libmp3lame-dev libassimp-dev assimp-utils libembree-dev libenet-dev
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
