#!/usr/bin/env bash
# Installs the built user manual where the preset menu's "User Manual" item opens it: the maker's
# "User Manuals" folder in the data shared by all users, which the framework puts in /opt on
# Linux. Needs root, so it goes through sudo when not root; when that is not possible it says so
# and leaves the menu item to show "User Manual not found". Never fails.
# DESTDIR, when set, is put in front of the folder (for staging a package).
# Usage: install-user-manual.sh <FondrelCavindel Manual.pdf>
set -uo pipefail

manual="${1:-}"
target="${DESTDIR:-}/opt/Zemvia/User Manuals"

if [ ! -f "$manual" ]; then
    echo "User manual not installed: it was not built (tools/bootstrap.sh installs groff and ghostscript)." >&2
    exit 0
fi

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
    "${as_root[@]}" install -m 0644 "$manual" "$target/FondrelCavindel Manual.pdf"; then
    echo "User manual installed in $target"
else
    echo "User manual not installed: $target needs root (sudo was not possible)." >&2
    echo "  To install it later: sudo install -D -m 0644 \"$manual\" \"$target/FondrelCavindel Manual.pdf\"" >&2
fi
exit 0
