#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from a built tree, unpacks it into a scratch root
# and checks what a user would get: the control fields, exactly the expected
# files, valid desktop files, manual pages in English and Russian, Debian's
# copyright and changelog, and a program that starts and keeps running.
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
# Named by hand: the font the windows ask for, and Qt's Wayland display plugin.
[[ ", $depends," == *", fonts-liberation2,"* ]] || fail "Depends lacks fonts-liberation2: $depends"
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)'"

# --- the files: exactly these, owned by root
launcher=/usr/libexec/wordstrip/wordstrip-menu
expected=(
  ./usr/bin/wordstrip
  ./usr/bin/wordstrip-import
  ".$launcher"
  ./usr/share/applications/wordstrip.desktop
  ./usr/share/doc/wordstrip/changelog.gz
  ./usr/share/doc/wordstrip/copyright
  ./usr/share/icons/hicolor/scalable/apps/wordstrip.svg
  "./usr/share/metainfo/$appstream_id.metainfo.xml"
  ./usr/share/man/man1/wordstrip.1.gz
  ./usr/share/man/man1/wordstrip-import.1.gz
  ./usr/share/man/ru/man1/wordstrip.1.gz
  ./usr/share/man/ru/man1/wordstrip-import.1.gz
  ./usr/share/mime/packages/wordstrip.xml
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
not_executable=$(awk -v l=".$launcher" '($6 ~ /^\.\/usr\/bin\/wordstrip(-import)?$/ || $6 == l) && $1 != "-rwxr-xr-x"' <<<"$listing")
[ -z "$not_executable" ] || fail "program mode: $not_executable"

dpkg-deb --extract "$deb" "$scratch/root"
root=$scratch/root

# --- each file is what it claims to be
for program in wordstrip wordstrip-import; do
  file --brief "$root/usr/bin/$program" | grep -q '^ELF 64-bit LSB pie executable' ||
    fail "$program: $(file --brief "$root/usr/bin/$program")"
done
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
# The menu starts the launcher, which starts the program in the user's own folder.
# ... with the file it was asked to open, if any.
grep -qx "Exec=$launcher %f" "$root/usr/share/applications/wordstrip.desktop" ||
  fail "desktop entry does not start the installed launcher"
# Every type it opens is one that Debian's MIME database or the package defines.
for type in $(sed -n 's/^MimeType=//p' "$root/usr/share/applications/wordstrip.desktop" | tr ';' ' '); do
  grep -q "type=\"$type\"" /usr/share/mime/packages/freedesktop.org.xml \
    "$root/usr/share/mime/packages/wordstrip.xml" || fail "no MIME type $type is defined"
done
head -n 1 "$root$launcher" | grep -qx '#!/bin/sh' || fail "launcher is not a sh script"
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

# --- manual pages and Debian's documents
# man picks the page by the language asked for, as in an English or a Russian locale
# (-M would search no language folders).
man_shows() { # LANGUAGE TEXT
  local text
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH="$root/usr/share/man" man -L "$1" wordstrip 2>&1)
  grep -q "$2" <<<"$text" || fail "man -L $1 wordstrip does not show the $1 page"
}
man_shows en_GB.UTF-8 "one-line vocabulary drill"
man_shows ru_RU.UTF-8 "тренажёр английских и русских слов"
man_import_shows() { # LANGUAGE TEXT
  local text
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH="$root/usr/share/man" man -L "$1" wordstrip-import 2>&1)
  grep -q "$2" <<<"$text" || fail "man -L $1 wordstrip-import does not show the $1 page"
}
man_import_shows en_GB.UTF-8 "^SYNOPSIS"
man_import_shows ru_RU.UTF-8 "^СИНТАКСИС"
# gzip -9n: no name and no time in the header, so every build makes the same bytes.
for gz in usr/share/man/man1/wordstrip.1.gz usr/share/man/ru/man1/wordstrip.1.gz \
  usr/share/man/man1/wordstrip-import.1.gz usr/share/man/ru/man1/wordstrip-import.1.gz \
  usr/share/doc/wordstrip/changelog.gz; do
  header=$(od -An -tx1 -N9 "$root/$gz" | tr -d ' \n')
  [ "$header" = 1f8b08000000000002 ] || fail "$gz is not compressed with gzip -9n: $header"
done
changelog_version=$(zcat "$root/usr/share/doc/wordstrip/changelog.gz" |
  dpkg-parsechangelog -l - -S Version 2>&1) || fail "changelog does not parse: $changelog_version"
[ "$changelog_version" = "$(field Version)" ] ||
  fail "changelog's version $changelog_version is not the package's $(field Version)"
copyright=$root/usr/share/doc/wordstrip/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -q '"/usr/share/common-licenses/GPL-3"' "$copyright" || fail "copyright does not point to GPL-3"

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
