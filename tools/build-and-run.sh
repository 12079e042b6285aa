#!/usr/bin/env bash
# Installs what is missing, builds the plug-ins in Release, installs them for this user
# (~/.vst3, ~/.lv2), installs the factory presets for all users (through sudo when not root; the
# plug-ins work without them) and renders a demo through the processor with cavindel-render.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CAVINDEL_BUILD_DIR:-$repo/build/release}"
jobs="$(nproc)"

"$repo/tools/bootstrap.sh"
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=1

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCAVINDEL_BUILD_TESTS=OFF -DCAVINDEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target FondrelCavindel_VST3 FondrelCavindel_LV2 FondrelCavindel_Standalone cavindel-render \
    make-factory-presets

artefacts="$build/plugin/FondrelCavindel_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Fondrel Cavindel.vst3" "$HOME/.lv2/Fondrel Cavindel.lv2"
cp -R "$artefacts/VST3/Fondrel Cavindel.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/Fondrel Cavindel.lv2" "$HOME/.lv2/"
"$repo/tools/install-factory-presets.sh" "$(find "$build/tools" -name make-factory-presets -type f -perm -u+x | head -n 1)"

echo
echo "Built:"
echo "  VST3        $artefacts/VST3/Fondrel Cavindel.vst3  (installed in ~/.vst3)"
echo "  LV2         $artefacts/LV2/Fondrel Cavindel.lv2  (installed in ~/.lv2)"
echo "  Standalone  $artefacts/Standalone/Fondrel Cavindel"
echo "  Tool        $(find "$build/tools" -name cavindel-render -type f -perm -u+x | head -n 1)"
echo

mkdir -p "$repo/out"
render="$(find "$build/tools" -name cavindel-render -type f -perm -u+x | head -n 1)"
"$render" -o "$repo/out/demo.wav" "$@"
