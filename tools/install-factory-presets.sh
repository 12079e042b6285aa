#!/usr/bin/env bash
# Installs the factory presets of resources/presets where the plug-in looks for them: the
# product's folder under "Default Presets" in the data shared by all users (/opt on Linux), which
# make-factory-presets names. Needs root, so it goes through sudo when not root; when that is not
# possible it says so and leaves the plug-ins to work without factory presets. Never fails.
# DESTDIR, when set, is put in front of the folder (for staging a package).
# Usage: install-factory-presets.sh <make-factory-presets program>
set -uo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tool="${1:-}"

if [ ! -x "$tool" ] || ! folder="$("$tool" --install-folder)" || [ -z "$folder" ]; then
    echo "Factory presets not installed: no make-factory-presets program to name their folder." >&2
    exit 0
fi
target="${DESTDIR:-}$folder"
presets=("$repo"/resources/presets/*.zcvdp)

as_root=()
possible=true
if [ "$(id -u)" -ne 0 ] && ! { mkdir -p "$target" 2>/dev/null && [ -w "$target" ]; }; then
    if ! command -v sudo >/dev/null; then
        possible=false
    elif [ -t 0 ]; then
        as_root=(sudo)
    else
        as_root=(sudo -n) # a password prompt only where somebody can answer it
    fi
fi

if $possible && "${as_root[@]}" install -d -m 0755 "$target" &&
    "${as_root[@]}" install -m 0644 "${presets[@]}" "$target/"; then
    echo "Factory presets installed in $target"
else
    echo "Factory presets not installed: $target needs root (sudo was not possible)." >&2
    echo "  To install them later: sudo install -m 0644 \"$repo\"/resources/presets/*.zcvdp \"$target/\"" >&2
fi
exit 0
