#!/usr/bin/env bash
# Installs the factory presets of resources/presets where the plug-in looks for them: the
# product's folder under "Default Presets" in the data shared by all users (/opt on Linux), which
# make-factory-presets names. Needs root, so it goes through sudo when not root; when that is not
# possible it says so and leaves the plug-ins to work without factory presets. Never fails.
# DESTDIR, when set, is put in front of the folder (for staging a package).
# Usage: install-factory-presets.sh <make-factory-presets program>
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/install-shared-data.sh"

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tool="${1:-}"

if [ ! -x "$tool" ] || ! folder="$("$tool" --install-folder)" || [ -z "$folder" ]; then
    echo "Factory presets not installed: no make-factory-presets program to name their folder." >&2
    exit 0
fi
target="${DESTDIR:-}$folder"
presets=("$repo"/resources/presets/*.zcvdp)

install_shared_files "Factory presets" "$target" "${presets[@]}"
exit 0
