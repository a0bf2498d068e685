#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu's launcher from the unpacked package, run as an ordinary user (uid
# 65534) with a stand-in for the program that records the folder it was started
# in: where the folder goes, that the sample is copied only where no words.txt
# is, that a user's file is never replaced, and that the program starts even
# when the folder or the copy fails; that an ordinary start forks nothing; and
# that a start goes on with a deck's list drilled last, passes over a record
# that names no list, and has the end of a list's work recorded.
# Needs the root unpacked by check_deb.sh. Usage: check_launcher.sh ROOT
set -euo pipefail
root=$1
launcher=/usr/libexec/wordstrip/wordstrip-menu

# Under /tmp: the build folder may lie where the user cannot go.
work=$(mktemp -d "${TMPDIR:-/tmp}/wordstrip-launcher.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/usr/bin" "$work/usr/share" "$work/homes"
# The package's own layout, with the stand-in where the program would be.
cp -a "$root/usr/libexec" "$work/usr/"
cp -a "$root/usr/share/wordstrip" "$work/usr/share/"
sample=$work/usr/share/wordstrip/words.txt
cat >"$work/usr/bin/wordstrip" <<'STUB'
#!/bin/sh
pwd >>"$STARTED"
exit "${STUB_STATUS:-0}"
STUB
# The real importer, which keeps the decks' progress.
cp -a "$root/usr/bin/wordstrip-import" "$work/usr/bin/"
chmod 755 "$work/usr/bin/wordstrip"
chown 65534:65534 "$work/homes"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# start HOME [NAME=VALUE...]: the launcher as a menu would run it, as the user,
# from the home folder; prints the folder the program was started in.
start() {
  local home=$1
  shift
  rm -f "$work/homes/started"
  (cd "$home" && setpriv --reuid=65534 --regid=65534 --clear-groups -- \
    env -i HOME="$home" PATH=/usr/bin:/bin STARTED="$work/homes/started" "$@" \
    "$work$launcher" 2>>"$work/homes/stderr") || fail "launcher failed with status $?"
  cat "$work/homes/started" 2>/dev/null || true
}

# new_home NAME: an empty home folder that belongs to the user.
new_home() {
  mkdir "$work/homes/$1"
  chown 65534:65534 "$work/homes/$1"
  echo "$work/homes/$1"
}

# Nothing but words.txt (and a profile, later) belongs in the folder: no
# half-made copy is left behind.
only_words() {
  local left
  left=$(cd "$1" && find . -mindepth 1 ! -name words.txt)
  [ -z "$left" ] || fail "$2: left in $1: $left"
}

# --- the XDG default, an absolute XDG_DATA_HOME, and a relative one (ignored)
for row in "default:" "absolute:XDG_DATA_HOME=@HOME@/data" "relative:XDG_DATA_HOME=data"; do
  name=${row%%:*} setting=${row#*:}
  home=$(new_home "$name")
  want=$home/.local/share/wordstrip
  args=()
  if [ -n "$setting" ]; then
    args=("${setting//@HOME@/$home}")
    [ "$name" = absolute ] && want=$home/data/wordstrip
  fi
  got=$(start "$home" "${args[@]}")
  [ "$got" = "$want" ] || fail "$name: program started in '$got', want '$want'"
  cmp -s "$want/words.txt" "$sample" || fail "$name: no copy of the sample in $want"
  [ "$(stat -c %u "$want/words.txt")" = 65534 ] || fail "$name: the copy is not the user's"
  only_words "$want" "$name"
done

# --- a user's word list, even a dangling link, is never replaced
home=$(new_home own)
folder=$home/.local/share/wordstrip
mkdir -p "$folder"
printf 'cat_кот\r\n' >"$folder/words.txt"
chown -R 65534:65534 "$home"
got=$(start "$home")
[ "$got" = "$folder" ] || fail "own: program started in '$got'"
[ "$(cat "$folder/words.txt")" = $'cat_кот\r' ] || fail "own: the user's word list was replaced"
rm "$folder/words.txt"
ln -s elsewhere/words.txt "$folder/words.txt"
start "$home" >/dev/null
[ "$(readlink "$folder/words.txt")" = elsewhere/words.txt ] || fail "own: a link was replaced"
[ ! -e "$folder/elsewhere" ] || fail "own: the copy went through the link"

# --- an ordinary start, with the folder and the list in place, forks nothing:
# the launcher's one exec is the program's (strace's own start of it aside)
home=$(new_home quiet)
start "$home" >/dev/null
trace=$work/homes/trace
(cd "$home" && setpriv --reuid=65534 --regid=65534 --clear-groups -- \
  env -i HOME="$home" PATH=/usr/bin:/bin STARTED="$work/homes/started" \
  strace -f -qq -o "$trace" -e trace=execve,clone,clone3,fork,vfork "$work$launcher") ||
  fail "quiet: the launcher failed under strace"
forks=$(grep -Ec '(clone3?|v?fork)\(' "$trace" || true)
execs=$(grep -c 'execve(' "$trace" || true)
if [ "$forks" -ne 0 ] || [ "$execs" -ne 2 ] || ! grep -q "execve(\"$work/[^\"]*bin/wordstrip\"" "$trace"; then
  fail "quiet: an ordinary start forked or ran more than the program: $(cat "$trace")"
fi

# --- starts that race on a fresh account make one whole copy and leave nothing else
home=$(new_home race)
for _ in 1 2 3 4 5 6 7 8; do start "$home" >/dev/null & done
wait
cmp -s "$home/.local/share/wordstrip/words.txt" "$sample" || fail "race: the copy is not the sample"
only_words "$home/.local/share/wordstrip" race

# --- when the folder cannot be made (a home the user may not write), or the
# sample is gone, the program still starts and says itself what is missing
home=$work/homes/locked
mkdir "$home"
got=$(start "$home")
[ "$got" = "$home" ] || fail "locked: program started in '$got', want the home folder"
home=$(new_home nosample)
mv "$sample" "$sample.away"
got=$(start "$home")
mv "$sample.away" "$sample"
[ "$got" = "$home/.local/share/wordstrip" ] || fail "nosample: program started in '$got'"
[ ! -e "$got/words.txt" ] || fail "nosample: a words.txt appeared"
only_words "$got" nosample
grep -q "could not copy the sample" "$work/homes/stderr" || fail "nosample: no message on stderr"

# --- a deck's list drilled last goes on; the end of its work (status 3) is recorded
home=$(new_home deck)
folder=$home/.local/share/wordstrip
mkdir -p "$folder/animals 1" "$folder/animals 2" "$home/elsewhere" "$folder/no list"
for list in "$folder/animals 1" "$folder/animals 2" "$home/elsewhere"; do
  printf 'cat_кот\r\n' >"$list/words.txt"
done
ln -s "$home/elsewhere" "$folder/linked"
chown -R 65534:65534 "$home"
record() {
  printf 'wordstrip progress 1\n%s\ndeck animals 1/animals 2\ndone animals 1\n' "$1" >"$folder/.progress"
  chown 65534:65534 "$folder/.progress"
}
record 'last animals 2'
got=$(start "$home")
[ "$got" = "$folder/animals 2" ] || fail "deck: program started in '$got', want the list drilled last"
got=$(start "$home" STUB_STATUS=3)
[ "$got" = "$folder/animals 2" ] || fail "deck, work over: program started in '$got'"
{ [ "$(sed -n 2p "$folder/.progress")" = 'last ' ] && grep -qx 'done animals 2' "$folder/.progress"; } ||
  fail "deck, work over: not recorded: $(cat "$folder/.progress")"
got=$(start "$home")
[ "$got" = "$folder" ] || fail "deck learned: program started in '$got', want the menu's folder"
# Records that name no list there: the menu's own list, as without a record.
for row in 'last ../elsewhere' 'last linked' 'last no list' 'last .' 'last missing' 'lost animals 2'; do
  record "$row"
  got=$(start "$home")
  [ "$got" = "$folder" ] || fail "record '$row': program started in '$got'"
done
printf 'my notes\nlast animals 2\n' >"$folder/.progress"
got=$(start "$home")
[ "$got" = "$folder" ] || fail "somebody's .progress: program started in '$got'"
[ "$(cat "$folder/.progress")" = $'my notes\nlast animals 2' ] || fail "somebody's .progress was written"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "launcher: folder, copy, own lists kept, races and failures all as expected"
