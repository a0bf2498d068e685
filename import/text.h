// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text rules that make a peer's field something the drill can take.

#include <QString>
#include <QStringList>

// HTML as plain text: tags dropped, character references and the common named
// entities decoded, numeric references also without their ";". <br>, <div>, <p>
// and <li> start a new line; everything else inline. With RawBreaksAreBlanks, a
// line break in the source is a blank, as a browser shows it.
QString HtmlToText(const QString& Html, bool RawBreaksAreBlanks = false);

// Text with its character references and entities decoded, and nothing else:
// tables saved from a page keep "&apos;" and "&amp;" in plain text.
QString WithoutEntities(const QString& Text);

// Text without media references ("[sound:cat.mp3]"); pictures go with the tags.
QString WithoutMedia(const QString& Text);

// Characters that show nothing and that no keyboard types, which copying from web
// pages and word processors leaves inside words: byte order marks, zero-width
// spaces and joiners, the word joiner, soft hyphens, the bidirectional marks,
// embeddings, overrides and isolates: Unicode's format characters.
bool IsInvisible(QChar C);

// One line of plain text: line breaks, tabs and other blanks become single
// spaces, ends trimmed, and "_" (the list's field separator) becomes "-". Control
// and invisible characters (zero-width spaces, soft hyphens, byte order marks,
// bidirectional controls) are removed and letters composed (NFC), so that what
// the drill asks can be typed.
QString OneLine(const QString& Text);

// The answers that a field offers, in order: split at line breaks and at ",",
// ";", "/" and "=" ("gray = grey") outside brackets; each one trimmed, empty
// ones dropped.
QStringList Alternatives(const QString& Text);

// Text without combining acute accents (U+0301), the stress marks of Russian
// dictionaries, which nobody types.
QString WithoutStress(const QString& Text);

// Why the drill could never accept Word as an answer, or empty when it can.
// Side is "English" or "Russian".
QString RefusalOf(const QString& Word, const QString& Side);
