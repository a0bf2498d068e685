// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// wordstrip-import: turns a vocabulary file of another program into word lists
// for wordstrip, or checks a word list (--check).
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>

#include "import/importer.h"

namespace {

constexpr const char* Usage =
    "usage: wordstrip-import [--keep-all] FILE [FOLDER]\n"
    "       wordstrip-import --check LIST...\n";

void Say(const QString& Text) { std::cerr << "wordstrip-import: " << Text.toStdString() << '\n'; }

int Import(const QString& File, const QString& Folder, bool KeepAll) {
  try {
    TImportReport Report = PlanImport(File, KeepAll);
    Report.Written = WriteLists(Report.Lists, Folder.toStdString());
    for (const TLeftOut& L : Report.LeftOut)
      Say(QStringLiteral("%1: %2: left out \"%3\": %4")
              .arg(File, QString::fromStdString(L.Where), QString::fromStdString(L.Text),
                   QString::fromStdString(L.Reason)));
    for (const auto& Path : Report.Written) std::cout << Path.string() << '\n';
    std::cout.flush();
    return std::cout ? 0 : 1;
  } catch (const EImportError& Error) {
    Say(File + QStringLiteral(": ") + QString::fromStdString(Error.what()));
    return 1;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication Application(argc, argv);
  QStringList Arguments = QCoreApplication::arguments().mid(1);
  bool KeepAll = false;
  if (Arguments.value(0) == QLatin1String("--help")) {
    std::cout << Usage;
    return 0;
  }
  if (Arguments.removeAll(QStringLiteral("--keep-all")) > 0) KeepAll = true;
  if (Arguments.isEmpty() || Arguments.size() > 2 || Arguments.front().startsWith(u'-')) {
    std::cerr << Usage;
    return 2;
  }
  return Import(Arguments[0], Arguments.value(1, QStringLiteral(".")), KeepAll);
}
