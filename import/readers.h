// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readers of the peers' files. Each turns a file's bytes into one table per
// deck (source.h) or throws EImportError with a message for the user. Hostile
// input (a damaged archive, a database of something else, entity bombs, endless
// fields) ends in such an error, within bounds of memory and time.

#include <QByteArray>
#include <QList>
#include <QString>

#include "import/source.h"

// Bounds on what a vocabulary may hold. Real decks are far below them.
inline constexpr qsizetype MaxFileBytes = 256 << 20;      // a file, or a file inside an archive
inline constexpr qsizetype MaxFieldCharacters = 1 << 16;  // one field

// Recognises the format by content; Extension ("csv", "apkg", ...) only breaks ties.
QList<TSource> ReadVocabulary(const QByteArray& Bytes, const QString& Extension);

QList<TSource> ReadKvtml(const QByteArray& Bytes);  // versions 1 and 2
QList<TSource> ReadDelimited(const QString& Text);  // CSV, TSV, Anki and KWordQuiz text
QList<TSource> ReadLangdrill(const QString& Text);
QList<TSource> ReadZip(const QByteArray& Bytes);                // Anki .apkg, Mnemosyne .cards
QList<TSource> ReadAnkiCollection(const QByteArray& Database);  // its SQLite file
QList<TSource> ReadMnemosyneXml(const QByteArray& Xml, const QString& Title);

// Text of a file: UTF-16 with a byte order mark, else read line by line as the
// drill reads a word list: UTF-8 with lines of Windows-1251 pasted in, or
// Windows-1251 all through as a spreadsheet in a Russian locale saves it.
QString DecodeText(const QByteArray& Bytes);

// Throws when a field is longer than MaxFieldCharacters.
void RequireFieldSize(const QString& Field, const QString& Where);
