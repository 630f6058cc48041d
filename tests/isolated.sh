#!/bin/sh
# Runs one test with its own HOME and XDG folders, removed afterwards.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/zan-test.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT INT TERM
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/runtime" "$root/home/Downloads"
chmod 700 "$root/runtime"
HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" XDG_DOWNLOAD_DIR="$root/home/Downloads" \
    "$@"
