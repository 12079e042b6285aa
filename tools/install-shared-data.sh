#!/usr/bin/env bash
# Sourced by the install scripts. install_shared_files <what> <folder> <file>...: copies the files
# into a folder of the data shared by all users (/opt on Linux). That needs root, so it goes
# through sudo when not root (asking for a password only where somebody can answer); when that is
# not possible it says so and how to do it later. Never fails: the plug-ins work without them.

install_shared_files() {
    local what="$1" target="$2"
    shift 2
    local as_root=() possible=true
    if [ "$(id -u)" -ne 0 ] && ! { mkdir -p "$target" 2>/dev/null && [ -w "$target" ]; }; then
        if ! command -v sudo >/dev/null; then
            possible=false
        elif [ -t 0 ]; then
            as_root=(sudo)
        else
            as_root=(sudo -n)
        fi
    fi

    if $possible && "${as_root[@]}" install -d -m 0755 "$target" &&
        "${as_root[@]}" install -m 0644 "$@" "$target/"; then
        echo "$what installed in $target"
    else
        echo "$what not installed: $target needs root (sudo was not possible)." >&2
        printf '  To install later: sudo install -D -m 0644 -t "%s"' "$target" >&2
        printf ' "%s"' "$@" >&2
        echo >&2
    fi
}
