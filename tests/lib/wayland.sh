# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Shell helpers for the tests that drive the real program on a Wayland
# compositor as the user in as_user. Sourced after x11.sh, not run.

# Starts $private/wordstrip in the current folder, tracing its protocol (what it
# asks of the compositor and gets) into $work/run.log; $app is its process.
# Qt 6.4's Wayland client leaves what it bound from the compositor, and its
# activation tokens, to the end of the process: the sanitizer builds' leak check
# passes over those and only those, which needs the full stacks.
start_traced() {
  printf 'leak:libQt6WaylandClient.so\nleak:libxdg-shell.so\n' >"$private/leaks.supp"
  "${as_user[@]}" ASAN_OPTIONS=fast_unwind_on_malloc=0 \
    LSAN_OPTIONS=suppressions="$private/leaks.supp":print_suppressions=0 \
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$private/wordstrip" \
    </dev/null >"$work/run.log" 2>&1 &
  app=$!
  pids+=("$app")
}

trace() { grep -q "$1" "$work/run.log"; }
# How often the keyboard has come to one of the program's windows.
focus_moves() { grep -c 'wl_keyboard@[0-9]*\.enter(' "$work/run.log" || true; }

# The end of a drill under the disguise: the program ends by itself with status 0
# and the two-entry profile is as it was.
expect_ended_unsaved() {
  wait_for '! kill -0 $app 2>/dev/null' ||
    fail "Enter under the disguise did not end the program: after Cancel, Space did not open it"
  local status=0
  wait "$app" || status=$?
  [ $status -eq 0 ] || fail "the program ended with status $status"
  [ "$(od -An -tu1 vorn | tr -s ' ')" = ' 7 7' ] || fail "the profile changed: $(od -An -tu1 vorn)"
  echo "after Cancel, Space opened the disguise, and Enter ended the program, saving nothing"
}

# Nothing but the protocol trace in the program's output: Qt printed no warning.
expect_no_warning() {
  local said
  said=$(grep -v '^\[' "$work/run.log" || true)
  [ -z "$said" ] || fail "the program printed: $said"
  echo "no warning from Qt"
}
