#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A newcomer's first start from the desktop menu: an ordinary user (uid 65534)
# with a fresh home folder runs the installed desktop entry's own Exec line on a
# private X server, as a menu would. The per-user folder must appear with the
# sample list, one press of "run" (and OK on the new-profile message) must reach
# the drill, and a second start must drill the user's own list, untouched.
# Needs the root unpacked by check_deb.sh. Usage: check_menu_start.sh ROOT WORK_DIR
set -euo pipefail
root=$1 work=$2
. "$(dirname "$0")/../lib/new_user.sh"

rm -rf "$work"
mkdir -p "$work"
make_new_user menu
folder=$home/.local/share/wordstrip
sample=$root/usr/share/wordstrip/words.txt
entries=$(tr -cd '\r' <"$sample" | wc -c)

# The Exec line of the installed entry, its absolute paths moved into the root.
# A menu passes no file, so the field code %f goes.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/wordstrip.desktop")
read -ra command <<<"${exec_line/ %f/}"
if [ ${#command[@]} -ne 1 ] || [[ "${command[0]}" != /* ]]; then
  echo "FAIL: expected one absolute path in Exec, got '$exec_line'"
  exit 1
fi
command[0]=$root${command[0]}

start_private_display


. "$(dirname "$0")/../lib/x11.sh"

# --- first start: the folder is made, the sample copied, the drill reached
start
drill "first start" yes
[ "$(stat -c %u:%a "$folder")" = "$user:755" ] || fail "folder: $(stat -c %u:%a "$folder")"
cmp -s "$folder/words.txt" "$sample" || fail "the sample was not copied into $folder"
[ "$(stat -c %u "$folder/words.txt")" = $user ] || fail "the copy does not belong to the user"
size=$(stat -c %s "$folder/vorn")
[ "$size" -eq "$entries" ] || fail "profile has $size bytes for the $entries sample entries"

# --- the user writes an own list; the next start drills it and leaves it alone
own=$'cat_кот\r\ngo_идти\r\n'
printf '%s' "$own" >"$folder/words.txt"
rm "$folder/vorn"
chown "$user:$user" "$folder/words.txt"
start
drill "second start" yes
[ "$(cat "$folder/words.txt"; echo .)" = "$own." ] || fail "the user's own words.txt was overwritten"
size=$(stat -c %s "$folder/vorn")
[ "$size" -eq 2 ] || fail "profile has $size bytes for the user's 2 entries"

echo "menu start as uid $user: folder made, sample copied, drill reached; own list kept"
