// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/importer.h"

#include <QFile>
#include <QFileInfo>

#include "import/convert.h"
#include "import/readers.h"

TImportReport PlanImport(const QString& Path, bool KeepAll) {
  QFile File(Path);
  const QFileInfo Info(Path);
  if (Info.isDir()) throw EImportError("a folder, not a vocabulary file");
  if (!File.open(QIODevice::ReadOnly)) throw EImportError(File.errorString().toStdString());
  if (File.size() > MaxFileBytes) throw EImportError("larger than 256 MiB: not a vocabulary file");
  const QByteArray Bytes = File.read(MaxFileBytes + 1);
  if (File.error() != QFileDevice::NoError) throw EImportError(File.errorString().toStdString());

  // A collection that Anki has open keeps its latest notes in a log beside it.
  QFile Wal(Path + QStringLiteral("-wal"));
  const bool Collection = Bytes.startsWith(QByteArrayView("SQLite format 3\0", 16));
  const QList<TSource> Sources =
      Collection && Wal.open(QIODevice::ReadOnly) && Wal.size() <= MaxFileBytes
          ? ReadAnkiCollection(Bytes, Wal.read(MaxFileBytes))
          : ReadVocabulary(Bytes, Info.suffix().toLower());
  TImportReport Report;
  std::vector<TDeck> Decks;
  QSet<QString> Taken;  // a pair in two decks of one file (reversed note types) once
  for (const TSource& Source : Sources) {
    TConverted Converted = Convert(Source, Info.completeBaseName(), KeepAll, &Taken);
    Report.LeftOut.insert(Report.LeftOut.end(), Converted.LeftOut.begin(), Converted.LeftOut.end());
    if (!Converted.Deck.Entries.empty()) Decks.push_back(std::move(Converted.Deck));
  }
  if (Decks.empty() && Report.LeftOut.empty()) throw EImportError("no entries in it");
  // The refusal says why itself: whoever shows it may not show the left-out lines.
  if (Decks.empty()) {
    const TLeftOut& First = Report.LeftOut.front();
    throw EImportError("no entry the drill could take: all " +
                       std::to_string(Report.LeftOut.size()) + " were left out, the first (" +
                       First.Where + ") for " + First.Reason);
  }
  Report.Lists = PlanLists(Decks, Info.completeBaseName().toStdString());
  Report.Split = Report.Lists.size() > Decks.size();
  return Report;
}
