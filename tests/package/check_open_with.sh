#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# "Open with wordstrip" on a KVTML deck, as a file manager does it: a new
# ordinary user (uid 65534) runs the installed desktop entry's Exec line with
# the deck's path for %f on a private X server. The deck is imported into its
# own folder under ~/.local/share/wordstrip, a box says that an entry was left
# out, and the drill is reached there. Opened again after the learner edited
# the list, the same folder is drilled and the edit stays.
# Needs the root unpacked by check_deb.sh. Usage: check_open_with.sh ROOT DECK WORK_DIR
set -euo pipefail
root=$1 deck=$2 work=$3
. "$(dirname "$0")/../lib/new_user.sh"

rm -rf "$work"
mkdir -p "$work"
make_new_user open
mkdir "$private/downloads"
cp "$deck" "$private/downloads/"
chmod -R a+rX "$private/downloads"
file=$private/downloads/$(basename "$deck")
folder=$home/.local/share/wordstrip/Animals

exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/wordstrip.desktop")
read -ra command <<<"$exec_line"
if [ ${#command[@]} -ne 2 ] || [ "${command[1]}" != %f ] || [[ "${command[0]}" != /* ]]; then
  echo "FAIL: expected an absolute path and %f in Exec, got '$exec_line'"
  exit 1
fi
command=("$root${command[0]}" "$file")

start_private_display


. "$(dirname "$0")/../lib/x11.sh"

# --- first open: imported, the box names the left-out entry and the folder
start
box=$(window '^Wordstrip-import$' '.') || fail "first open: no box about the left-out entry"
press "$box" Return
drill "first open" yes
[ "$(cat "$folder/words.txt")" = $'dog_собака_лает\r\ncat_кот_a pet; also: кошка\r\nhorse_лошадь\r' ] ||
  fail "the imported list: $(cat -A "$folder/words.txt")"
[ "$(stat -c %u "$folder/words.txt")" = $user ] || fail "the list does not belong to the user"
grep -q 'left out "guinea-pig | морская свинка"' "$work/run.log" || fail "no left-out entry on stderr"

# --- the learner edits the list; opening the deck again drills the edited one
sed -i 's/^horse_лошадь/horse_конь/' "$folder/words.txt"
start
drill "second open" no
grep -q '^horse_конь' "$folder/words.txt" || fail "the learner's edit was replaced"
[ "$(find "$home/.local/share/wordstrip" -name words.txt | wc -l)" -eq 1 ] ||
  fail "imported twice: $(find "$home/.local/share/wordstrip" -name words.txt)"

echo "open with, as uid $user: imported with a box, drill reached; a second open kept the edit"
