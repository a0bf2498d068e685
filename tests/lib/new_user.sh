# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shell helpers for the package tests that start the installed program as a new
# ordinary user (uid 65534) on a private X server and drive it there. Sourced,
# not run; the caller sets $root (the unpacked package) and $work.

user=65534

# A fresh home and runtime folder of the user's under /tmp ($private, $home), and
# the package copied there too when the build folder lies where the user cannot
# go (inside a private home). NAME names the temporary folder.
make_new_user() { # NAME
  private=$(mktemp -d "${TMPDIR:-/tmp}/wordstrip-$1.XXXXXX")
  chmod 755 "$private"
  mkdir "$private/home" "$private/runtime"
  chown "$user:$user" "$private/home" "$private/runtime"
  chmod 700 "$private/runtime"
  if ! setpriv --reuid=$user --regid=$user --clear-groups -- test -x "$root/usr/bin/wordstrip"; then
    mkdir "$private/root"
    cp -a "$root/usr" "$private/root/"
    root=$private/root
  fi
  home=$private/home
}

# A private X server without a window manager; it lets any local user in. On
# exit it goes, with the program ($app) and the user's folder.
start_private_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  app=
  trap 'end_private_display' EXIT
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
}
end_private_display() {
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$private"
}

# Starts ${command[@]} as the user would, with a session bus and nothing of this
# shell's environment; its output goes to $work/run.log.
start() {
  # shellcheck disable=SC2016 # $HOME and $@ belong to the inner shell
  setpriv --reuid=$user --regid=$user --clear-groups -- \
    env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$private/runtime" \
    sh -c 'cd "$HOME" && exec dbus-run-session -- "$@"' sh "${command[@]}" \
    </dev/null >"$work/run.log" 2>&1 &
  app=$!
}

# "run" on the setup window (it has the focus), OK on the new-profile box when
# one comes, then the drill window in $folder; Esc leaves it without saving.
drill() { # WHAT NEW_PROFILE
  local setup box drill status=0
  setup=$(window '^ $' 'Geometry: 289x94') || fail "$1: the setup window did not show"
  press "$setup" Return
  if [ "$2" = yes ]; then
    box=$(window '^wordstrip$' '.') || fail "$1: no message about the new profile"
    press "$box" Return
  fi
  drill=$(window '^ $' 'Geometry: 638x') || fail "$1: the drill window did not show"
  [ -f "$folder/vorn" ] || fail "$1: no profile beside the word list"
  press "$drill" Escape
  wait "$app" || status=$?
  app=
  [ $status -eq 0 ] || fail "$1: the program ended with status $status"
}
