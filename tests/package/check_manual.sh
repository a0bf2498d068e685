#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A manual page formats without a single groff or man warning, and its NAME
# line is one that whatis and apropos can index.
set -euo pipefail
page=$1

# The pages hold Cyrillic, which needs a UTF-8 terminal: without one groff
# warns about every letter.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings --local-file "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "man warns about $page:"
  echo "$warnings"
  exit 1
fi
lexgrog "$page"
