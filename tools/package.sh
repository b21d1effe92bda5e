#!/usr/bin/env bash
# Makes the per-user installer and the portable zip from the two Windows builds, and
# reports the size of each shipped binary.
#   tools/package.sh [WIN64_BUILD WIN32_BUILD OUT]   (build/win64 build/win32 build/package)
# Out: OUT/CorvoMedia-VERSION-setup.exe and OUT/CorvoMedia-VERSION-portable.zip. Both
# are the same bytes for the same commit: file dates come from SOURCE_DATE_EPOCH, which
# defaults to the time of the last commit.
set -euo pipefail
cd "$(dirname "$0")/.."
win64=${1:-build/win64} win32=${2:-build/win32} out=${3:-build/package}
# The shipped binaries together: at most 1.3 MB (1,300,000 bytes), the suite's promise
# of a small tool. A runtime part linked by mistake costs 100 KB and more, and start
# values given to a big table cost its size (tools/check-shipped.sh names that case).
# The panel's pictures, drawn for three display scales and kept as PNG packed by
# zopflipng, take about 101 KB; the icons, with an image of every size asked from 100
# to 250 % (PNG but for the 16-colour 32 x 32 one), about 78 KB; the two settings
# windows as views of one store about 20 KB. About 1.3 MB today (1,297,494 bytes,
# 17 December 2026): little room is left.
size_limit=1300000

version=$(cat "$win64/suite-version.txt")
[ "$version" = "$(cat "$win32/suite-version.txt")" ] || {
    echo "the 64-bit and 32-bit builds have different versions; build both again" >&2; exit 1; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 946684800)}

stage=$out/stage
rm -rf "$out"
mkdir -p "$stage"
files=("$win64/bin/Belmor.exe" "$win64/bin/Vantora.dll" "$win64/bin/Ostrel.dll" "$win32/bin/Rindle.exe")
tools/check-shipped.sh "$version" "${files[@]}"
cp "${files[@]}" "$stage/"
sed "s/@VERSION@/$version/g; s/\$/\r/" installer/portable-readme.txt >"$stage/README.txt"

total=0
for f in Belmor.exe Vantora.dll Ostrel.dll Rindle.exe; do
    size=$(stat -c %s "$stage/$f")
    total=$((total + size))
    printf '  %-12s %9d bytes\n' "$f" "$size"
done
printf '  %-12s %9d bytes (limit %d)\n' together "$total" "$size_limit"
if [ "$total" -gt "$size_limit" ]; then
    echo "the shipped binaries are larger than $size_limit bytes together" >&2; exit 1
fi

zip=$out/CorvoMedia-$version-portable.zip
python3 - "$stage" "$zip" "Corvo Media $version" <<'PY'
import sys, time, zipfile
stage, target, folder = sys.argv[1:]
import os
stamp = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6]
stamp = max(stamp, (1980, 1, 1, 0, 0, 0))
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name in ["README.txt", "Belmor.exe", "Vantora.dll", "Ostrel.dll", "Rindle.exe"]:
        info = zipfile.ZipInfo(f"{folder}/{name}", stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        info.create_system = 0
        with open(os.path.join(stage, name), "rb") as f:
            z.writestr(info, f.read(), compresslevel=9)
PY

setup=$out/CorvoMedia-$version-setup.exe
makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" installer/corvo-media.nsi
echo "  $(basename "$setup"): $(stat -c %s "$setup") bytes; $(basename "$zip"): $(stat -c %s "$zip") bytes"
