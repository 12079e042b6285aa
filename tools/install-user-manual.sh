#!/usr/bin/env bash
# Installs the built user manual where the preset menu's "User Manual" item opens it: the maker's
# "User Manuals" folder in the data shared by all users, which the framework puts in /opt on
# Linux. Needs root, so it goes through sudo when not root; when that is not possible it says so
# and leaves the menu item to show "User Manual not found". Never fails.
# DESTDIR, when set, is put in front of the folder (for staging a package).
# Usage: install-user-manual.sh <FondrelCavindel Manual.pdf>
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/install-shared-data.sh"

manual="${1:-}"
target="${DESTDIR:-}/opt/Zemvia/User Manuals"

if [ ! -f "$manual" ]; then
    echo "User manual not installed: it was not built (tools/bootstrap.sh installs groff and ghostscript)." >&2
    exit 0
fi

# The menu opens the file by this name.
staged="$(mktemp -d)"
trap 'rm -rf "$staged"' EXIT
cp "$manual" "$staged/FondrelCavindel Manual.pdf"
install_shared_files "User manual" "$target" "$staged/FondrelCavindel Manual.pdf"
exit 0
