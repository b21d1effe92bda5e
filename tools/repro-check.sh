#!/usr/bin/env bash
# Checks that a commit builds to the same bytes every time: builds the committed tree
# (HEAD) afresh in a folder of its own, with the compiler cache off, and compares its
# shipped binaries, their debug files, the zip and the installer byte for byte with
# those of a second build: this checkout's own build/ when its tracked files are
# HEAD's, else a second export (cache on) in another folder.
#   tools/repro-check.sh
# Only the four shipped binaries are built; the scratch folders are removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvo-repro.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
commit=$(git rev-parse HEAD)
export SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")

# Exports HEAD to $1 and builds the shipped files there.
build_export() {
    local root=$1; shift
    mkdir -p "$root"
    git archive "$commit" | tar -x -C "$root"
    (cd "$root" && env "$@" SHIPPED_ONLY=1 tools/build.sh win64 win32 package >"$root.log" 2>&1) || {
        tail -30 "$root.log"; echo "the build in $root failed" >&2; exit 1; }
}

echo "building HEAD (${commit:0:7}) in $scratch/first, no compiler cache"
start=$SECONDS
build_export "$scratch/first" CCACHE_DISABLE=1
echo "  $((SECONDS - start)) s"
if [ "$(git rev-parse HEAD)" = "$commit" ] && [ -z "$(git status --porcelain --untracked-files=no)" ]; then
    echo "comparing with this checkout's build"
    SHIPPED_ONLY=1 tools/build.sh win64 win32 package >"$scratch/second.log" 2>&1 || {
        tail -30 "$scratch/second.log"; exit 1; }
    second=.
else
    echo "this checkout is not that commit as it stands: building it again in $scratch/second-copy"
    start=$SECONDS
    build_export "$scratch/second-copy"
    echo "  $((SECONDS - start)) s"
    second=$scratch/second-copy
fi

version=$(cat build/win64/suite-version.txt)
files=()
for f in Belmor.exe Vantora.dll Ostrel.dll; do files+=(build/win64/bin/$f build/win64/bin/$f.debug); done
files+=(build/win32/bin/Rindle.exe build/win32/bin/Rindle.exe.debug)
files+=(build/package/CorvoMedia-$version-portable.zip build/package/CorvoMedia-$version-setup.exe)
differ=0
for f in "${files[@]}"; do
    if cmp -s "$scratch/first/$f" "$second/$f"; then
        printf '  same       %s (%d bytes)\n' "$f" "$(stat -c %s "$second/$f")"
    else
        printf '  DIFFERENT  %s\n' "$f"; differ=1
    fi
done
[ "$differ" -eq 0 ] || { echo "the two builds differ" >&2; exit 1; }
echo "both builds are byte for byte the same"
