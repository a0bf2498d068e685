#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page formats without a single groff or man warning, and its NAME
# line is one that whatis and apropos can index.
set -euo pipefail
page=$1

warnings=$(MANWIDTH=80 man --warnings --local-file "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "man warns about $page:"
  echo "$warnings"
  exit 1
fi
lexgrog "$page"
