#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's MIME types, with Debian's own, build a database without a
# complaint, and it knows each of the decks' types.
# Usage: check_mime.sh MIME_XML WORK_DIR
set -euo pipefail
xml=$1 work=$2
rm -rf "$work"
mkdir -p "$work/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$work/packages/"
cp "$xml" "$work/packages/wordstrip.xml"
log=$(update-mime-database -V "$work" 2>&1)
if grep -qiE 'error|warning|invalid|unknown' <<<"$log"; then
  echo "$log"
  echo "FAIL: update-mime-database complains"
  exit 1
fi
for type in application/x-kvtml application/x-anki-deck application/x-mnemosyne-cards \
  application/x-langdrill; do
  grep -qx "$type" "$work/types" || { echo "FAIL: $type is not in the database"; exit 1; }
done
for glob in kvtml apkg cards drill; do
  grep -q ":\*\.$glob$" "$work/globs" || { echo "FAIL: no glob for .$glob"; exit 1; }
done
echo "MIME types: database built, every deck type known"
