// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// wordstrip-import: turns a vocabulary file of another program into word lists
// for wordstrip (prints the path of each list), checks a word list (--check), or
// imports a deck opened from a file manager and says in a box what the learner
// should know (--open, which the menu's launcher uses).
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <iostream>
#include <memory>

#include "core/common.h"
#include "core/fileio.h"
#include "core/wordlist.h"
#include "import/check.h"
#include "import/fit.h"
#include "import/importer.h"
#include "ui/host.h"

namespace {

constexpr const char* Usage =
    "usage: wordstrip-import [--keep-all] FILE [FOLDER]\n"
    "       wordstrip-import --check LIST...\n"
    "       wordstrip-import --open FILE FOLDER\n";

void Say(const QString& Text) { std::cerr << "wordstrip-import: " << Text.toStdString() << '\n'; }

void SayLeftOut(const QString& File, const std::vector<TLeftOut>& LeftOut) {
  for (const TLeftOut& L : LeftOut)
    Say(QStringLiteral("%1: %2: left out \"%3\": %4")
            .arg(File, QString::fromStdString(L.Where), QString::fromStdString(L.Text),
                 QString::fromStdString(L.Reason)));
}

bool PrintPaths(const std::vector<std::filesystem::path>& Paths) {
  for (const auto& Path : Paths) std::cout << Path.string() << '\n';
  std::cout.flush();
  return static_cast<bool>(std::cout);
}

int Import(const QString& File, const QString& Folder, bool KeepAll) {
  try {
    const TImportReport Report = PlanImport(File, KeepAll);
    const auto Written = WriteLists(Report.Lists, Folder.toStdString());
    SayLeftOut(File, Report.LeftOut);
    return PrintPaths(Written) ? 0 : 1;
  } catch (const EImportError& Error) {
    Say(File + QStringLiteral(": ") + QString::fromStdString(Error.what()));
    return 1;
  }
}

// A box in the program's own style; the application object is made only for it.
void ShowBox(int& Argc, char** Argv, const QString& Text) {
  PrepareDesktop();
  QApplication Application(Argc, Argv);
  SetUpApplication();
  TQtHost().ShowMessage(Text.toStdString());
}

// From the file manager: lists already imported from this deck are the learner's
// and stay as they are; the first list's path comes first, for the launcher to
// start the drill beside it.
int Open(int& Argc, char** Argv, const QString& File, const QString& Folder) {
  QString Box;
  int Status = 0;
  try {
    const TImportReport Report = PlanImport(File, false);
    std::size_t Fresh = 0;
    const auto Paths = WriteLists(Report.Lists, Folder.toStdString(), true, &Fresh);
    SayLeftOut(File, Report.LeftOut);
    if (!PrintPaths(Paths)) return 1;
    if (Fresh > 0 && (Report.Split || !Report.LeftOut.empty() || Paths.size() > 1)) {
      QStringList Lines;
      if (!Report.LeftOut.empty())
        Lines << QStringLiteral(
                     "%1 entries were left out: the drill could not take them (a blank, "
                     "the digits 0, 1 or 2, or an empty side).")
                     .arg(Report.LeftOut.size());
      if (Report.Split)
        Lines << QStringLiteral("The deck became %1 word lists of at most %2 entries each.")
                     .arg(Paths.size())
                     .arg(MaxEntries);
      else if (Paths.size() > 1)
        Lines << QStringLiteral("The file holds %1 decks: each became a word list of its own.")
                     .arg(Paths.size());
      Lines << QStringLiteral("The lists are in %1:").arg(Folder);
      for (const auto& Path : Paths)
        Lines << QStringLiteral("  ") +
                     QString::fromStdString(Path.parent_path().filename().string());
      Lines << QStringLiteral("The drill starts with the first one.");
      Box = Lines.join(u'\n');
    }
  } catch (const EImportError& Error) {
    Say(File + QStringLiteral(": ") + QString::fromStdString(Error.what()));
    Box = QStringLiteral("%1 cannot be imported: %2.")
              .arg(File, QString::fromStdString(Error.what()));
    Status = 1;
  }
  if (!Box.isEmpty()) ShowBox(Argc, Argv, Box);
  return Status;
}

int Check(int& Argc, char** Argv, const QStringList& Lists) {
  // Fonts are measured without a display, as the window tests do.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's remarks about the missing desktop are no problems of the list.
  qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type != QtDebugMsg && Type != QtInfoMsg && Type != QtWarningMsg)
      std::cerr << Message.toStdString() << '\n';
  });
  QGuiApplication Application(Argc, Argv);
  const TWindowFit Fit;
  int Status = 0;
  for (const QString& List : Lists) {
    std::vector<TProblem> Problems;
    try {
      Problems = CheckList(ReadWordListFile(List.toStdString()), Fit);
    } catch (const EFileError& Error) {
      Say(List + QStringLiteral(": ") + QString::fromStdString(Error.what()));
      Status = 2;
      continue;
    }
    for (const TProblem& P : Problems) {
      std::cout << List.toStdString() << ':' << P.Line << ": " << P.Reason << '\n';
      Status = std::max(Status, 1);
    }
  }
  std::cout.flush();
  return Status;
}

}  // namespace

int main(int argc, char* argv[]) {
  QStringList Arguments{QStringLiteral("wordstrip-import")};
  for (int I = 1; I < argc; ++I) Arguments << QString::fromLocal8Bit(argv[I]);
  QCommandLineParser Parser;
  const QCommandLineOption Help(QStringLiteral("help"));
  const QCommandLineOption KeepAll(QStringLiteral("keep-all"));
  const QCommandLineOption CheckLists(QStringLiteral("check"));
  const QCommandLineOption OpenDeck(QStringLiteral("open"));
  Parser.addOptions({Help, KeepAll, CheckLists, OpenDeck});
  Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const bool Parsed = Parser.parse(Arguments);
  const QStringList Files = Parser.positionalArguments();
  if (Parsed && Parser.isSet(Help)) {
    std::cout << Usage;
    return 0;
  }
  const int Commands = int{Parser.isSet(CheckLists)} + int{Parser.isSet(OpenDeck)};
  const bool Valid = Parsed && Commands <= 1 && !(Commands == 1 && Parser.isSet(KeepAll));
  if (Valid && Parser.isSet(CheckLists) && !Files.isEmpty()) return Check(argc, argv, Files);
  if (Valid && Parser.isSet(OpenDeck) && Files.size() == 2)
    return Open(argc, argv, Files[0], Files[1]);
  if (!Valid || Commands == 1 || Files.isEmpty() || Files.size() > 2) {
    std::cerr << Usage;
    return 2;
  }
  return Import(Files[0], Files.value(1, QStringLiteral(".")), Parser.isSet(KeepAll));
}
