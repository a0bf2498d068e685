#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's own checker on the package that check_deb.sh made: no error and no
# warning. Its informational, pedantic and experimental remarks are printed.
# Usage: check_lintian.sh SCRATCH_DIR
set -euo pipefail
scratch=$1

debs=("$scratch"/out/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package in $scratch/out"; exit 1; }
# It says once that root should not run it; that line is not about the package.
report=$(lintian --display-info --display-experimental --pedantic --tag-display-limit 0 \
  "${debs[0]}" 2>&1 | grep -v '^running with root privileges' || true)
echo "$report"
if grep -q '^[EW]: ' <<<"$report"; then
  echo "FAIL: lintian reports errors or warnings"
  exit 1
fi
echo "lintian: no errors, no warnings"
