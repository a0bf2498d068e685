// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// wordstrip-import as a user runs it: what goes to standard output and error,
// and the exit status.
#include <gtest/gtest.h>

#include <QProcess>

#include "tests/support/support.h"

namespace {

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

TRun RunImport(const QStringList& Arguments, const std::filesystem::path& Folder) {
  QProcess Process;
  Process.setWorkingDirectory(QString::fromStdString(Folder.string()));
  Process.start(QStringLiteral(IMPORT_PROGRAM), Arguments);
  Process.waitForFinished(30000);
  return {Process.exitCode(), Process.readAllStandardOutput().toStdString(),
          Process.readAllStandardError().toStdString()};
}

const QString Sample = QStringLiteral(SAMPLES_DIR "/animals.kvtml");

TEST(ProgramTest, PrintsTheListsItWroteAndWhatItLeftOut) {
  TTempDir Dir;
  const TRun First = RunImport({Sample}, Dir.Path());
  EXPECT_EQ(First.Status, 0) << First.Err;
  EXPECT_EQ(First.Out, "./Animals/words.txt\n");
  EXPECT_NE(
      First.Err.find("animals.kvtml: entry 3: left out \"guinea-pig | морская свинка\": blank in "
                     "the Russian word"),
      std::string::npos)
      << First.Err;

  // Again into the same folder: refused, naming the file, the list kept.
  Dir.Write("Animals/words.txt", "mine_моё\r\n");
  const TRun Again = RunImport({Sample, QStringLiteral(".")}, Dir.Path());
  EXPECT_EQ(Again.Status, 1);
  EXPECT_EQ(Again.Out, "");
  EXPECT_NE(Again.Err.find("./Animals/words.txt is already there; nothing was written"),
            std::string::npos)
      << Again.Err;
  EXPECT_EQ(Dir.Read("Animals/words.txt"), "mine_моё\r\n");

  // --keep-all keeps the entry the drill cannot take, into another folder.
  const TRun All =
      RunImport({QStringLiteral("--keep-all"), Sample, QStringLiteral("all")}, Dir.Path());
  EXPECT_EQ(All.Status, 0) << All.Err;
  EXPECT_EQ(All.Err, "");
  EXPECT_NE(Dir.Read("all/Animals/words.txt").find("guinea-pig_морская свинка\r\n"),
            std::string::npos);
}

TEST(ProgramTest, RefusesWhatIsNoVocabularyAndWritesNothing) {
  TTempDir Dir;
  Dir.Write("notes.txt", "just some words\n");
  const TRun Notes = RunImport({QStringLiteral("notes.txt")}, Dir.Path());
  EXPECT_EQ(Notes.Status, 1);
  EXPECT_EQ(Notes.Err.rfind("wordstrip-import: notes.txt: not a vocabulary file", 0), 0u)
      << Notes.Err;
  const TRun Missing = RunImport({QStringLiteral("missing.csv")}, Dir.Path());
  EXPECT_EQ(Missing.Status, 1);
  EXPECT_NE(Missing.Err.find("missing.csv"), std::string::npos);
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"notes.txt"});
}

// Arguments it cannot take: the usage on standard error and status 2, nothing written.
TEST(ProgramTest, ShowsItsUsageForWrongArguments) {
  TTempDir Dir;
  const TRun Help = RunImport({QStringLiteral("--help")}, Dir.Path());
  EXPECT_EQ(Help.Status, 0);
  EXPECT_EQ(Help.Out.rfind("usage: wordstrip-import", 0), 0u) << Help.Out;
  const QStringList Wrong[] = {{},
                               {QStringLiteral("--check")},
                               {QStringLiteral("--open"), QStringLiteral("deck.apkg")},
                               {QStringLiteral("a.csv"), QStringLiteral("b"), QStringLiteral("c")},
                               {QStringLiteral("--unknown"), QStringLiteral("a.csv")},
                               {QStringLiteral("--check"), QStringLiteral("--open"),
                                QStringLiteral("a"), QStringLiteral("b")}};
  for (const QStringList& Arguments : Wrong) {
    const TRun Run = RunImport(Arguments, Dir.Path());
    EXPECT_EQ(Run.Status, 2) << Arguments.join(u' ').toStdString();
    EXPECT_EQ(Run.Err, Help.Out) << Arguments.join(u' ').toStdString();
  }
  EXPECT_TRUE(Dir.Names().empty());
}

}  // namespace
