// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// wordstrip-import: turns a vocabulary file of another program into word lists
// for wordstrip (prints the path of each list), checks a word list (--check), or
// imports a deck opened from a file manager and says in a box what the learner
// should know (--open, which the menu's launcher uses).
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <iostream>
#include <memory>
#include <new>

#include "core/common.h"
#include "core/fileio.h"
#include "core/wordlist.h"
#include "import/check.h"
#include "import/fit.h"
#include "import/importer.h"
#include "import/progress.h"
#include "ui/frame.h"
#include "ui/host.h"

namespace {

constexpr const char* Usage =
    "usage: wordstrip-import [--keep-all] FILE [FOLDER]\n"
    "       wordstrip-import --check LIST...\n"
    "       wordstrip-import --open FILE FOLDER\n"
    "       wordstrip-import --finished LIST FOLDER\n";

// One line on standard error. A message may quote the file (a deck's name, a
// database's own error text): its control characters become spaces, so that a
// stranger's file cannot break the line or steer the terminal.
void Say(const QString& Text) {
  QString Line = Text;
  for (QChar& C : Line)
    if (C.category() == QChar::Other_Control) C = u' ';
  std::cerr << "wordstrip-import: " << Line.toStdString() << '\n';
}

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

// What a file that ran the import out of memory is told: the readers' bounds
// keep every file below the machine's memory, so one that still exhausts it is
// far larger than any deck.
constexpr const char* OutOfMemory = "too large to import: memory ran out";

int Import(const QString& File, const QString& Folder, bool KeepAll) {
  try {
    const TImportReport Report = PlanImport(File, KeepAll);
    const auto Written = WriteLists(Report.Lists, Folder.toStdString());
    SayLeftOut(File, Report.LeftOut);
    return PrintPaths(Written) ? 0 : 1;
  } catch (const EImportError& Error) {
    Say(File + QStringLiteral(": ") + QString::fromStdString(Error.what()));
  } catch (const std::bad_alloc&) {
    Say(File + QStringLiteral(": ") + QLatin1String(OutOfMemory));
  }
  return 1;
}

// A box in the program's own style; the application object is made only for it.
void ShowBox(int& Argc, char** Argv, const QString& Text) {
  PrepareDesktop();
  QApplication Application(Argc, Argv);
  SetUpApplication();
  TQtHost().ShowMessage(Text.toStdString());
}

// Yes or No in a box of the program's style (centred, with the program's title
// row where the compositor draws no frame); Enter answers Yes, Esc and the close
// box No.
bool AskBox(int& Argc, char** Argv, const QString& Text) {
  PrepareDesktop();
  QApplication Application(Argc, Argv);
  SetUpApplication();
  TScreenBox<QMessageBox> Box(QMessageBox::Question, ApplicationTitle(), Text);
  QPushButton* Yes = Box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  QPushButton* No = Box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  Box.setDefaultButton(Yes);
  Box.setEscapeButton(No);
  Box.exec();
  return Box.clickedButton() == Yes;
}

// A file error of the record of the learner's progress in Folder.
void SayProgressError(const QString& Folder, const char* Text) {
  Say(Folder + QLatin1Char('/') + QLatin1String(ProgressFileName) + QStringLiteral(": ") +
      QString::fromUtf8(Text));
}

// The lists of a deck by the names of their folders, in order.
std::vector<std::string> ListNames(const std::vector<std::filesystem::path>& Paths) {
  std::vector<std::string> Names;
  for (const auto& Path : Paths) Names.push_back(Path.parent_path().filename().string());
  return Names;
}

QString ListPlace(const std::vector<std::string>& Names, std::size_t Index) {
  return QStringLiteral("%1: list %2 of %3")
      .arg(QString::fromStdString(Names[Index]))
      .arg(Index + 1)
      .arg(Names.size());
}

// Where the deck stands (import/progress.h). A record that cannot be read or written
// is said on standard error, and the deck starts with its first list, as it did
// before the learner's progress was kept.
TDeckPlace PlaceInDeck(const QString& Folder, const std::vector<std::string>& Names) {
  try {
    const TDeckPlace Place = OpenDeck(Folder.toStdString(), Names);
    if (!Place.NotWritten.empty()) SayProgressError(Folder, Place.NotWritten.c_str());
    return Place;
  } catch (const EFileError& Error) {
    SayProgressError(Folder, Error.what());
    return {0, 0, {}};
  }
}

// Asks whether a learned deck starts over; true (and the deck's progress undone) on Yes.
bool StartOver(int& Argc, char** Argv, const QString& File, const QString& Folder,
               const std::vector<std::string>& Names, const QStringList& Before) {
  QStringList Lines = Before;
  const QString Deck = QFileInfo(File).fileName();
  if (Names.size() == 1)
    Lines << QStringLiteral("The deck %1 is learned: its word list %2 is done.")
                 .arg(Deck, QString::fromStdString(Names.front()));
  else
    Lines << QStringLiteral("The deck %1 is learned: all %2 of its word lists are done.")
                 .arg(Deck)
                 .arg(Names.size());
  Lines << QStringLiteral("Start it over with %1?").arg(ListPlace(Names, 0));
  if (!AskBox(Argc, Argv, Lines.join(u'\n'))) return false;
  try {
    StartDeckOver(Folder.toStdString(), Names);
  } catch (const EFileError& Error) {
    SayProgressError(Folder, Error.what());
  }
  return true;
}

// From the file manager: lists already imported from this deck are the learner's
// and stay as they are. The list to start is the deck's first one whose work is
// not over; its path is printed for the launcher to start the drill beside it, and
// nothing is printed when the deck is learned and the learner keeps it so.
int Open(int& Argc, char** Argv, const QString& File, const QString& Folder) {
  QString Box;
  int Status = 0;
  try {
    const TImportReport Report = PlanImport(File, false);
    std::size_t Fresh = 0;
    const auto Paths = WriteLists(Report.Lists, Folder.toStdString(), true, &Fresh);
    SayLeftOut(File, Report.LeftOut);
    QStringList Lines;
    if (Fresh > 0 && (Report.Split || !Report.LeftOut.empty() || Paths.size() > 1)) {
      if (!Report.LeftOut.empty())
        // The reasons are many (a blank, a drill key's digit, a sentence, another
        // script); the first one stands for the rest, as on the terminal.
        Lines << QStringLiteral(
                     "%1 entries were left out: the drill could not take them, "
                     "the first (%2) for %3.")
                     .arg(Report.LeftOut.size())
                     .arg(QString::fromStdString(Report.LeftOut.front().Where),
                          QString::fromStdString(Report.LeftOut.front().Reason));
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
    }
    const std::vector<std::string> Names = ListNames(Paths);
    const TDeckPlace Place = PlaceInDeck(Folder, Names);
    if (!Place.Next) {
      // Every list is learned: nothing starts unless the learner starts the deck over.
      if (!StartOver(Argc, Argv, File, Folder, Names, Lines)) return 0;
      return PrintPaths({Paths.front()}) ? 0 : 1;
    }
    if (!PrintPaths({Paths[*Place.Next]})) return 1;
    if (Place.Learned > 0)
      Lines << QStringLiteral("%1 of the %2 word lists of %3 %4 learned.")
                   .arg(Place.Learned)
                   .arg(Names.size())
                   .arg(QFileInfo(File).fileName(),
                        Place.Learned == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    if (!Lines.isEmpty()) {
      Lines << QStringLiteral("The drill %1 with %2.")
                   .arg(Place.Learned > 0 ? QStringLiteral("goes on") : QStringLiteral("starts"),
                        ListPlace(Names, *Place.Next));
      Box = Lines.join(u'\n');
    }
  } catch (const EImportError& Error) {
    Say(File + QStringLiteral(": ") + QString::fromStdString(Error.what()));
    Box = QStringLiteral("%1 cannot be imported: %2.")
              .arg(File, QString::fromStdString(Error.what()));
    Status = 1;
  } catch (const std::bad_alloc&) {
    Say(File + QStringLiteral(": ") + QLatin1String(OutOfMemory));
    Box = QStringLiteral("%1 cannot be imported: %2.").arg(File, QLatin1String(OutOfMemory));
    Status = 1;
  }
  if (!Box.isEmpty()) ShowBox(Argc, Argv, Box);
  return Status;
}

// The launcher's word that the drill's work on List (a list's path, as Open printed
// it) is over: the deck goes on with its next list.
int Finished(const QString& List, const QString& Folder) {
  const std::filesystem::path Path = List.toStdString();
  const std::filesystem::path Dir = Path.parent_path();
  const auto Normal = [](const std::filesystem::path& P) { return (P / "").lexically_normal(); };
  if (Path.filename() != ListFileName ||
      Normal(Dir.parent_path()) != Normal(Folder.toStdString())) {
    Say(List + QStringLiteral(": not a list in ") + Folder);
    return 2;
  }
  try {
    if (!FinishList(Folder.toStdString(), Dir.filename().string()))
      Say(List + QStringLiteral(": not counted as learned (its profile is still there, or ") +
          QLatin1String(ProgressFileName) + QStringLiteral(" is not this program's)"));
    return 0;
  } catch (const EFileError& Error) {
    SayProgressError(Folder, Error.what());
    return 1;
  }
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

int main(int argc, char* argv[]) try {
  QStringList Arguments{QStringLiteral("wordstrip-import")};
  for (int I = 1; I < argc; ++I) Arguments << QString::fromLocal8Bit(argv[I]);
  QCommandLineParser Parser;
  const QCommandLineOption Help(QStringLiteral("help"));
  const QCommandLineOption KeepAll(QStringLiteral("keep-all"));
  const QCommandLineOption CheckLists(QStringLiteral("check"));
  const QCommandLineOption OpenDeck(QStringLiteral("open"));
  const QCommandLineOption Finished_(QStringLiteral("finished"));
  Parser.addOptions({Help, KeepAll, CheckLists, OpenDeck, Finished_});
  Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const bool Parsed = Parser.parse(Arguments);
  const QStringList Files = Parser.positionalArguments();
  if (Parsed && Parser.isSet(Help)) {
    std::cout << Usage;
    return 0;
  }
  const int Commands =
      int{Parser.isSet(CheckLists)} + int{Parser.isSet(OpenDeck)} + int{Parser.isSet(Finished_)};
  const bool Valid = Parsed && Commands <= 1 && !(Commands == 1 && Parser.isSet(KeepAll));
  if (Valid && Parser.isSet(CheckLists) && !Files.isEmpty()) return Check(argc, argv, Files);
  if (Valid && Parser.isSet(OpenDeck) && Files.size() == 2)
    return Open(argc, argv, Files[0], Files[1]);
  if (Valid && Parser.isSet(Finished_) && Files.size() == 2) return Finished(Files[0], Files[1]);
  if (!Valid || Commands == 1 || Files.isEmpty() || Files.size() > 2) {
    std::cerr << Usage;
    return 2;
  }
  return Import(Files[0], Files.value(1, QStringLiteral(".")), Parser.isSet(KeepAll));
} catch (const std::bad_alloc&) {
  // Anywhere else, as when the box itself finds no memory: a message, not an abort.
  std::cerr << "wordstrip-import: " << OutOfMemory << '\n';
  return 1;
}
