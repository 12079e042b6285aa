#!/bin/sh
# Writes small fuzzer seeds of the shapes that can make the framework's XML parser and a depth
# check read the same text differently: stray quotes and illegal characters in start tags,
# comments between attributes, markup inside entities and character references, angle brackets
# inside a document type declaration, processing instructions, and '<' hidden in bytes that are
# not UTF-8 (an overlong form, a lone continuation byte) behind white space that pads the
# document back to the length a decoder that re-encodes them would count. Each opens a few hundred levels
# behind the disagreement, enough to overflow the fuzzer's small parsing stack should the check
# ever miss them; the fuzzer's mutations take it from there.
#
# Usage: make-nesting-seeds.sh FOLDER [LEVELS]. The first byte of a seed picks the fuzzer's entry
# point (0 preset text, 1 host-state text, 3 framed host state, 5 framed current program).
set -eu

out="$1"
levels="${2:-400}"
mkdir -p "$out"

repeat() {
    i=0
    while [ "$i" -lt "$levels" ]; do
        printf '%s' "$1"
        i=$((i + 1))
    done
}

# seed NAME MODE PREFIX UNIT SUFFIX: PREFIX, UNIT repeated, SUFFIX.
seed() {
    {
        printf "\\$(printf '%03o' "$2")"
        printf '%s' "$3"
        repeat "$4"
        printf '%s' "$5"
    } >"$out/nesting-$1"
}

decl='<?xml version="1.0" encoding="UTF-8"?>'
patch="$decl<zemviaPatch version=\"1.0\">"
closed="$(repeat '</b>')</zemviaPatch>"
closedInA="$(repeat '</b>')</a></zemviaPatch>"

for mode in 0 1 3 5; do
    seed "double-quote-$mode" "$mode" "$patch<a\"" '<b>' ''
    seed "single-quote-$mode" "$mode" "$patch<a'" '<b>' ''
done
seed illegal-name-character 0 "$patch<a#\"" '<b>' ''
seed space-before-name 1 "$patch< a\"" '<b>' ''
seed illegal-attribute-name 3 "$patch<a x#\"" '<b>' ''
seed attribute-without-equals 5 "$patch<a x \"" '<b>' ''
seed unquoted-value 0 "$patch<a x=1 \"" '<b>' ''
seed comment-in-start-tag 1 "$patch<a <!-- \" -->>" '<b>' "$closedInA"
seed comment-in-entity 3 "$patch&<!--;" '<b>' "-->$closed"
seed cdata-in-entity 5 "$patch&<![CDATA[;" '<b>' "]]>$closed"
seed end-tag-in-entity 0 "$patch" '<b>&</b>;' "$closed"
seed end-tag-in-decimal-reference 1 "$patch" '<b>&#1</b>;' "$closed"
seed end-tag-in-hex-reference 3 "$patch" '<b>&#x</b>' "$closed"
seed doctype-with-brackets 0 "$decl<!DOCTYPE zemviaPatch <x> [ <!-- ]>><zemviaPatch>" '<b>' "-->$closed"
seed instruction-in-start-tag 5 "$patch<a <? \" ?>>" '<b>' "$closedInA"
seed instruction-in-entity 1 "$patch&<?;" '<b>' "?>$closed"

# '<' as the overlong pair C0 BC and as the lone continuation byte BC, padded with spaces.
overlong=$(printf '\300\274')
lone=$(printf '\274')
padding=$(repeat ' ')
for mode in 0 3 5; do
    seed "overlong-$mode" "$mode" "$patch" "${overlong}a>" "</zemviaPatch>$padding"
    seed "lone-continuation-$mode" "$mode" "$patch" "${lone}a>" "</zemviaPatch>$padding"
done
seed overlong-closed 1 "$patch" "${overlong}a>" "$(repeat "${overlong}/a>")</zemviaPatch>"
