#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, and only those that
# are missing. Runs apt through sudo when not root.
set -euo pipefail

packages=(
    cmake pkg-config g++ make
    juce-modules-source libasound2-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libfreetype-dev libflac-dev libpng-dev libjpeg-dev
    fontconfig-config fonts-dejavu-core
    libgtest-dev libbenchmark-dev ccache
    libexpat1-dev
    jackd2 libjack-jackd2-dev jalv lilv-utils liblilv-dev lv2-dev calf-plugins patch
    clang libclang-rt-14-dev
    fonts-open-sans xvfb xauth libxtst6
    x11-apps x11-utils netpbm
    groff ghostscript poppler-utils
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
