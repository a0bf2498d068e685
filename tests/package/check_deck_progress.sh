#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A deck of three lists gone through from its first list to its last, as a new
# ordinary user (uid 65534) does it through the installed desktop entry's Exec
# line, on a private X server under openbox:
# - the first open imports the deck and starts list 1;
# - list 1's work ends in the real drill (a profile with every word learned but
#   one, then its answer); the next open starts list 2, and says so;
# - a plain start from the menu goes on with list 2; list 2's work ends there;
# - the next open starts list 3, whose work ends too;
# - then an open says in a box that the deck is learned before any list starts:
#   No starts nothing, Yes starts list 1 afresh;
# - no list was ever replaced or rewritten.
# Needs the root unpacked by check_deb.sh. Usage: check_deck_progress.sh ROOT WORK_DIR
set -euo pipefail
root=$1 work=$2
. "$(dirname "$0")/../lib/new_user.sh"

rm -rf "$work"
mkdir -p "$work"
make_new_user deck
mkdir "$private/downloads"
data=$home/.local/share/wordstrip

# 450 entries, all different: lists of 200, 200 and 50.
latin=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
cyrillic=(а б в г д е ж з и к л м н о п р с т у ф х ц ч ш щ э ю я)
english() { echo "w${latin[$1 / 26]}${latin[$1 % 26]}"; }
russian() { echo "с${cyrillic[$1 / 26]}${cyrillic[$1 % 26]}"; }
file=$private/downloads/animals.csv
for i in $(seq 0 449); do echo "$(english "$i"),$(russian "$i")"; done >"$file"
chmod -R a+rX "$private/downloads"

exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/wordstrip.desktop")
read -ra entry <<<"$exec_line"
if [ ${#entry[@]} -ne 2 ] || [ "${entry[1]}" != %f ] || [[ "${entry[0]}" != /* ]]; then
  echo "FAIL: expected an absolute path and %f in Exec, got '$exec_line'"
  exit 1
fi
launcher=$root${entry[0]}

start_private_display
. "$(dirname "$0")/../lib/x11.sh"
openbox >"$work/openbox.log" 2>&1 &
wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "openbox did not start: $(cat "$work/openbox.log")"

open_deck() { command=("$launcher" "$file"); start; }  # as a file manager does
menu_start() { command=("$launcher"); start; }         # the menu passes no file
list() { echo "$data/animals $1"; }

# The box of the importer, answered with the key $2; $1 says which open it is.
answer_box() {
  local box
  box=$(window '^Wordstrip-import$' '.') || fail "$1: no box"
  press "$box" "$2"
}

# The end of the program, started by open_deck or menu_start, with status 0.
ended() {
  local status=0
  wait "$app" || status=$?
  app=
  [ $status -eq 0 ] || fail "$1: ended with status $status"
}

# The drill's work on list $1 ends: its profile has every word learned but the
# first of the list, which is answered in the drill window (from Russian to
# English), then "work's over".
# Started by $2 (open_deck or menu_start); a box of the importer first, if $3.
finish() {
  local n=$1 first=$(((${1} - 1) * 200)) count setup drill box
  count=$(tr -cd '\n' <"$(list "$n")/words.txt" | wc -c)
  { printf '\001'; head -c $((count - 1)) /dev/zero; } >"$(list "$n")/vorn"
  chown "$user:$user" "$(list "$n")/vorn"
  $2
  [ -z "${3-}" ] || answer_box "list $n's open" Return
  setup=$(window '^ $' 'Geometry: 289x94') || fail "list $n: the setup window did not show"
  # [rus --> eng], so that the answer is typed in the keyboard's own layout; then "run".
  xdotool mousemove --window "$setup" 16 48 click 1
  xdotool mousemove --window "$setup" 263 15 click 1
  drill=$(window '^ $' 'Geometry: 638x') || fail "list $n: the drill window did not show"
  press "$drill" $(english "$first" | sed 's/./& /g') Return
  box=$(window '^wordstrip$' '.') || fail "list $n: no box that the work is over"
  press "$box" Return
  ended "list $n's end"
  [ ! -e "$(list "$n")/vorn" ] || fail "list $n: the profile is still there"
  grep -qx "done animals $n" "$data/.progress" || fail "list $n is not recorded: $(cat "$data/.progress")"
}

fingerprints() {
  for n in 1 2 3; do stat -c '%i %s %Y' "$(list "$n")/words.txt" && sha256sum <"$(list "$n")/words.txt"; done
}

# --- the first open: imported with a box that names where the drill starts; list 1
open_deck
answer_box "first open" Return
folder=$(list 1)
drill "first open" yes
[ "$(head -n 1 "$(list 1)/words.txt")" = $'waa_саа\r' ] ||
  fail "list 1 begins with $(head -n 1 "$(list 1)/words.txt" | cat -A)"
[ "$(tr -cd '\n' <"$(list 3)/words.txt" | wc -c)" -eq 50 ] || fail "list 3 is not the last 50 entries"
before=$(fingerprints)

# --- list 1's work ends through the real drill; the next open starts list 2
finish 1 open_deck
open_deck
answer_box "open after list 1" Return
folder=$(list 2)
drill "open after list 1" yes

# --- a plain start from the menu goes on with list 2, where its work ends too
menu_start
drill "menu start" no
finish 2 menu_start

# --- the next open starts list 3, the deck's last
finish 3 open_deck box

# --- every list finished: the box comes before any list starts; No starts nothing
open_deck
box=$(window '^Wordstrip-import$' '.') || fail "learned deck: no box"
[ -z "$(xdotool search --onlyvisible --name '^ $' 2>/dev/null)" ] || fail "a window of the drill showed before the box"
press "$box" Escape
ended "learned deck, No"
for n in 1 2 3; do [ ! -e "$(list "$n")/vorn" ] || fail "learned deck, No: list $n was started"; done

# --- Yes starts list 1 afresh
open_deck
answer_box "learned deck, Yes" Return
folder=$(list 1)
drill "learned deck, Yes" yes

[ "$(fingerprints)" = "$before" ] || fail "a list was replaced or rewritten: $before / $(fingerprints)"
[ "$(find "$data" -name words.txt | wc -l)" -eq 3 ] || fail "imported twice: $(find "$data" -name words.txt)"

echo "deck of 3 lists as uid $user under openbox: list 1, list 2 by open and by menu, list 3, learned box; lists kept"
