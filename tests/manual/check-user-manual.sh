#!/usr/bin/env bash
# The built user manual is a PDF and names every host parameter of the plug-in, read from the
# parameter table itself, so that a parameter added to the plug-in without a word in the manual
# fails here.
# Usage: check-user-manual.sh <FondrelCavindel Manual.pdf> <processor/HostParameterTable.h>
set -euo pipefail

manual="$1"
table="$2"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -s "$manual" ] || fail "no manual at $manual"
[ "$(head -c 5 "$manual")" = "%PDF-" ] || fail "$manual does not start as a PDF"

text="$(pdftotext -layout "$manual" -)" || fail "pdftotext cannot read $manual"
[ -n "$text" ] || fail "no text in $manual"

names="$(grep -oE '\{k[A-Za-z]+, "[^"]+", "[^"]+"' "$table" | sed -E 's/.*"([^"]+)"$/\1/')"
[ "$(wc -l <<<"$names")" -ge 14 ] || fail "could not read the parameter names from $table"

missing=()
while read -r name; do
    grep -qw -- "$name" <<<"$text" || missing+=("$name")
done <<<"$names"
[ ${#missing[@]} -eq 0 ] || fail "the manual does not name: ${missing[*]}"
echo "The manual is a PDF and names all $(wc -l <<<"$names") host parameters."
