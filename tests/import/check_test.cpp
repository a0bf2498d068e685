// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// wordstrip-import --check: each problem it names, with a stand-in for the
// window's font; the program itself on the sample list and on a faulty one.
#include "import/check.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "tests/support/support.h"

namespace {

// Ten pixels a character; room for 8 characters as a question, 20 as a note.
class TTenPixels : public TFit {
 public:
  QString Misfit(const QString& Text, bool Note) const override {
    const qsizetype Room = Note ? 200 : 80;
    return Text.size() * 10 > Room ? QStringLiteral("too wide") : QString();
  }
};

std::vector<std::string> Problems(const std::string& List) {
  std::vector<std::string> Out;
  for (const TProblem& P : CheckList(List, TTenPixels()))
    Out.push_back(std::to_string(P.Line) + ": " + P.Reason);
  return Out;
}

TEST(CheckTest, NamesEachProblemWithItsLine) {
  const std::vector<std::string> Want = {
      "1: capitals in the English word \"Moscow\"",
      "1: capitals in the Russian word \"Москва\"",
      "2: blank in the English word \"big cat\" (Space is a drill key)",
      "3: empty line: the drill asks it, and an empty answer is right",
      "4: digit 1 in the Russian word \"10\" (0, 1 and 2 are drill keys)",
      "5: empty Russian word",
      "6: 11 fields: the drill reads no more than 10",
      "7: Russian word \"необыкновенно\" as a question too wide",
      "7: note too wide",
  };
  EXPECT_EQ(Problems("Moscow_Москва\r\nbig cat_тигр\r\n\r\nten_10\r\ncat\r\n"
                     "a_b_c_d_e_f_g_h_i_j_k\r\nrare_необыкновенно_a note longer than twenty\r\n"
                     "cat_кот_a short note\r\n"),
            Want);
}

TEST(CheckTest, NamesLinesThatAreNotTextInTheListsEncoding) {
  // One Windows-1251 line in a UTF-8 list makes the windows show all of it as Windows-1251.
  EXPECT_EQ(Problems("cat_кот\r\n\xEA\xEE\xF2_cat\r\n"),
            (std::vector<std::string>{"2: not valid UTF-8, while other lines are: the whole list "
                                      "would show as Windows-1251"}));
  // A Windows-1251 list is fine, but for the one byte that code page leaves undefined.
  EXPECT_EQ(Problems("cat_\xEA\xEE\xF2\r\ndog_\x98\r\n"),
            (std::vector<std::string>{"2: a byte that is no character in Windows-1251"}));
}

TEST(CheckTest, ReadsLinesAsTheDrillDoes) {
  // Byte order mark, every kind of line end, Ctrl+Z ending the text.
  EXPECT_TRUE(Problems("\xEF\xBB\xBF"
                       "cat_кот\ndog_собака\rcow_корова\r\n\x1a\r\n\r\n")
                  .empty());
  std::string Long;
  for (int I = 0; I < 201; ++I) Long += "a_б\r\n";
  EXPECT_EQ(Problems(Long),
            (std::vector<std::string>{"201: more than 200 lines: the drill refuses the list"}));
}

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

TRun RunCheck(const QString& List) {
  QProcess Process;
  Process.start(QStringLiteral(IMPORT_PROGRAM), {QStringLiteral("--check"), List});
  Process.waitForFinished(30000);
  return {Process.exitCode(), Process.readAllStandardOutput().toStdString(),
          Process.readAllStandardError().toStdString()};
}

TEST(CheckProgramTest, TheSampleListPassesSilently) {
  const TRun Run = RunCheck(QStringLiteral(WORDSTRIP_SOURCE_DIR "/data/words.txt"));
  EXPECT_EQ(Run.Status, 0);
  EXPECT_EQ(Run.Out, "");
  EXPECT_EQ(Run.Err, "");
}

TEST(CheckProgramTest, PrintsProblemsAsCompilersDo) {
  TTempDir Dir;
  Dir.Write("words.txt", "cat_кот\r\nI_я\r\nwell_колодец_" + std::string(300, 'w') + "\r\n");
  const TRun Run = RunCheck(QString::fromStdString(Dir.File("words.txt")));
  EXPECT_EQ(Run.Status, 1);
  const std::string List = Dir.File("words.txt");
  EXPECT_EQ(
      Run.Out.rfind(List + ":2: capitals in the English word \"I\"\n" + List + ":3: note is ", 0),
      0u)
      << Run.Out;
  EXPECT_NE(Run.Out.find("pixels wide: the drill window has room for "), std::string::npos);
}

}  // namespace
