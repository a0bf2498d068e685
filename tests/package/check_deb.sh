#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from a built tree, unpacks it into a scratch root
# and checks what a user would get: the control fields, exactly the expected
# files, valid desktop files, and a program that starts and keeps running.
# Usage: check_deb.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR APPSTREAM_ID
set -euo pipefail
build=$1 source=$2 scratch=$3 appstream_id=$4

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/root" "$scratch/home"

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack could not make the package"
  exit 1
fi
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb, got: ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $deb"

# --- control fields
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = wordstrip ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
long_lines=$(field Description | awk 'length > 80')
[ -z "$long_lines" ] || fail "Description lines longer than 80 characters: $long_lines"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is '$(field Architecture)'"
# Found by dpkg-shlibdeps from the program itself, not written by hand.
depends=$(field Depends)
for lib in libc6 libstdc++6 libqt6widgets6; do
  [[ "$depends" == *"$lib "* || "$depends" == *"$lib," || "$depends" == *"$lib" ]] ||
    fail "Depends lacks $lib: $depends"
done

# --- the files: exactly these, owned by root
expected=(
  ./usr/bin/wordstrip
  ./usr/share/applications/wordstrip.desktop
  ./usr/share/icons/hicolor/scalable/apps/wordstrip.svg
  "./usr/share/metainfo/$appstream_id.metainfo.xml"
  ./usr/share/man/man1/wordstrip.1
  ./usr/share/wordstrip/words.txt
)
sizes=(16 24 32 48 64 128 256)
for s in "${sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${s}x${s}/apps/wordstrip.png"); done
listing=$(dpkg-deb --contents "$deb")
actual_files=$(awk '$1 ~ /^-/ {print $6}' <<<"$listing" | sort)
expected_files=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$actual_files" != "$expected_files" ]; then
  fail "files in the package differ from the expected list:"
  diff <(echo "$expected_files") <(echo "$actual_files") || true
fi
not_root=$(awk '$2 != "root/root"' <<<"$listing")
[ -z "$not_root" ] || fail "entries not owned by root: $not_root"
not_executable=$(awk '$6 == "./usr/bin/wordstrip" && $1 != "-rwxr-xr-x"' <<<"$listing")
[ -z "$not_executable" ] || fail "program mode: $not_executable"

dpkg-deb --extract "$deb" "$scratch/root"
root=$scratch/root

# --- each file is what it claims to be
file --brief "$root/usr/bin/wordstrip" | grep -q '^ELF 64-bit LSB pie executable' ||
  fail "program: $(file --brief "$root/usr/bin/wordstrip")"
for s in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${s}x${s}/apps/wordstrip.png
  file --brief "$png" | grep -q "^PNG image data, $s x $s," || fail "icon $s: $(file --brief "$png")"
done
cmp -s "$root/usr/share/wordstrip/words.txt" "$source/data/words.txt" ||
  fail "the sample word list differs from data/words.txt"
desktop-file-validate "$root/usr/share/applications/wordstrip.desktop" ||
  fail "installed desktop entry is not valid"
appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/$appstream_id.metainfo.xml" \
  >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log"; fail "installed metainfo is not valid"; }
grep -qx "Exec=wordstrip" "$root/usr/share/applications/wordstrip.desktop" ||
  fail "desktop entry does not start the installed program"
grep -qx "Icon=wordstrip" "$root/usr/share/applications/wordstrip.desktop" ||
  fail "desktop entry does not name the installed icon"
grep -q "<launchable type=\"desktop-id\">wordstrip.desktop</launchable>" \
  "$root/usr/share/metainfo/$appstream_id.metainfo.xml" || fail "metainfo does not launch the entry"
grep -q "<id>$appstream_id</id>" "$root/usr/share/metainfo/$appstream_id.metainfo.xml" ||
  fail "metainfo id does not match its file name"
# The screenshots it names are the pictures kept in docs/, to be published with the home page.
for shot in $(grep -o '<image>[^<]*</image>' "$root/usr/share/metainfo/$appstream_id.metainfo.xml" |
  sed 's|</image>||; s|.*/||'); do
  [ -f "$source/docs/$shot" ] || fail "metainfo names screenshot $shot, which docs/ lacks"
done
man_text=$(MANWIDTH=80 man --local-file "$root/usr/share/man/man1/wordstrip.1" 2>&1)
grep -q "one-line vocabulary drill" <<<"$man_text" || fail "manual page does not format"

# --- the installed program starts and keeps running in an empty home, as from
# the menu; before "run" it must not touch any file there.
set +e
(cd "$scratch/home" && HOME=$scratch/home QT_QPA_PLATFORM=offscreen \
  timeout 3 "$root/usr/bin/wordstrip" >"$scratch/run.log" 2>&1)
rc=$?
set -e
if [ $rc -ne 124 ]; then
  cat "$scratch/run.log"
  fail "the installed program ended by itself with status $rc instead of running until stopped"
fi
stray=$(find "$scratch/home" -mindepth 1 -maxdepth 1 ! -name '.*')
[ -z "$stray" ] || fail "the program wrote into its folder before \"run\": $stray"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all package checks passed"
