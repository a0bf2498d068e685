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
#include <memory>

#include "import/source.h"

class QXmlStreamReader;

// Bounds on what a vocabulary may hold. Real decks are far below them; each is
// checked before the memory it guards is taken, so that any file ends in a
// message within bounded time and memory.
inline constexpr qsizetype MaxFileBytes = 256 << 20;       // a file, or a file inside an archive
inline constexpr qsizetype MaxTextFileBytes = 64 << 20;    // a text or XML file on its own
inline constexpr qsizetype MaxFieldCharacters = 1 << 16;   // one field
inline constexpr qsizetype MaxRows = 200000;               // entries, notes, facts, rows of a file
inline constexpr qsizetype MaxFieldsPerRow = 1000;         // fields of a row; columns of a table
inline constexpr qsizetype MaxCells = 4 << 20;             // fields of all rows of a file
inline constexpr qsizetype MaxDecks = 1000;                // decks or lessons of a file
inline constexpr int MaxXmlDepth = 256;                    // elements inside each other
inline constexpr int MaxXmlAttributes = 256;               // attributes of an element
inline constexpr qsizetype MaxXmlTagBytes = 1 << 20;       // one tag with its attributes
inline constexpr qsizetype MaxXmlTextBytes = 4 << 20;      // text between two tags
inline constexpr qsizetype MaxXmlEntityReferences = 1024;  // to entities the XML declares

// Recognises the format by content; Extension ("csv", "apkg", ...) only breaks ties.
QList<TSource> ReadVocabulary(const QByteArray& Bytes, const QString& Extension);

QList<TSource> ReadKvtml(const QByteArray& Bytes);  // versions 1 and 2
QList<TSource> ReadDelimited(const QString& Text);  // CSV, TSV, Anki and KWordQuiz text
QList<TSource> ReadLangdrill(const QString& Text);
QList<TSource> ReadZip(const QByteArray& Bytes);  // Anki .apkg, Mnemosyne .cards
// An Anki collection's SQLite file, with its write-ahead log when it has one beside it.
QList<TSource> ReadAnkiCollection(const QByteArray& Database, const QByteArray& Wal = {});
QList<TSource> ReadMnemosyneXml(const QByteArray& Xml, const QString& Title);

// Text of a file: UTF-8 or UTF-16 with a byte order mark, UTF-8, else
// Windows-1251 as a spreadsheet in a Russian locale saves it.
QString DecodeText(const QByteArray& Bytes);

// Throws when a field is longer than MaxFieldCharacters.
void RequireFieldSize(const QString& Field, const QString& Where);
void RequireFieldSize(qsizetype Characters, const QString& Where);
// Throws when Count things of a kind ("rows") exceed Limit.
void RequireAtMost(qsizetype Count, qsizetype Limit, const char* What);

// XML as Qt's reader gets it: UTF-8, or UTF-16 with its byte order mark (decoded
// here, so that its declared encoding cannot mislead). Refuses, before any parsing,
// XML beyond the bounds above: Qt's reader compares each attribute of an element
// with every other, and holds a tag or a text whole.
std::unique_ptr<QXmlStreamReader> OpenXml(const QByteArray& Bytes);
// The text of the current element and all inside it, read without recursion and
// bounded by MaxFieldCharacters.
QString ElementText(QXmlStreamReader& Xml, const QString& Where);
// UTF-16 with a byte order mark.
bool IsUtf16(const QByteArray& Bytes);
