// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// wordstrip-import --check: each problem it names, with a stand-in for the
// window's font; the program itself on a faulty list. (The sample list passes:
// tests/data.)
#include "import/check.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/support.h"

namespace {

// Ten pixels a character; room for 8 characters as a question, 10 in the answer
// box, 20 on the feedback line.
class TTenPixels : public TFit {
 public:
  QString Misfit(const QString& Text, TPlace Place) const override {
    const qsizetype Room = Place == TPlace::Question ? 80 : Place == TPlace::AnswerBox ? 100 : 200;
    return Text.size() * 10 > Room ? QStringLiteral("too wide") : QString();
  }
};

std::vector<std::string> Problems(const std::string& List) {
  std::vector<std::string> Out;
  for (const TProblem& P : CheckList(List, TTenPixels()))
    Out.push_back(std::to_string(P.Line) + ": " + P.Reason);
  return Out;
}

using TProblems = std::vector<std::string>;

TEST(CheckTest, NamesEachProblemWithItsLine) {
  const TProblems Want = {
      "1: capitals in the English word \"Moscow\"",
      "1: capitals in the Russian word \"Москва\"",
      "2: blank in the English word \"big cat\" (Space is a drill key)",
      "3: empty line: the drill asks it, and an empty answer is right",
      "4: digit 1 in the Russian word \"10\" (0, 1 and 2 are drill keys)",
      "5: empty Russian word",
      "6: 11 fields: the drill reads no more than 10",
      "7: Russian word \"необыкновенно\" as a question too wide",
      "7: Russian word \"необыкновенно\" as an answer too wide",
      "7: note too wide",
      "9: hint 2 too wide",
      "10: English word \"cat\" is also on line 8: the drill takes one of its answers only",
      "11: invisible character U+200B in the English word \"fi\u200Bsh\"",
      "12: invisible character U+00AD in the Russian word \"ры\u00ADба\"",
      "13: decomposed letter in the Russian word \"е\u0308ж\": a keyboard types it whole",
  };
  EXPECT_EQ(Problems("Moscow_Москва\r\nbig cat_тигр\r\n\r\nten_10\r\ncow\r\n"
                     "a_b_c_d_e_f_g_h_i_j_k\r\nrare_необыкновенно_a note longer than twenty\r\n"
                     "cat_кот_a short note\r\ngo_идти__went_a hint of twenty\r\ncat_кошка\r\n"
                     "fi\u200Bsh_рыба\r\nfish_ры\u00ADба\r\nhedgehog_е\u0308ж\r\n"),
            Want);
}

// The checker reads a list as the drill does: what the drill reads as text is no
// problem, and what it shows garbled or refuses is.
struct TEncodingRow {
  const char* Name;
  std::string Bytes;
  TProblems Want;
};

void PrintTo(const TEncodingRow& Row, std::ostream* Out) { *Out << Row.Name; }

class CheckEncoding : public ::testing::TestWithParam<TEncodingRow> {};

TEST_P(CheckEncoding, AgreesWithTheDrill) {
  EXPECT_EQ(Problems(GetParam().Bytes), GetParam().Want);
}

// "кот" in Windows-1251, and "cat_кот\r\n" in UTF-16 with its mark.
const std::string Kot1251 = "\xEA\xEE\xF2";
const std::string CatKotUtf16 = std::string(
    "\xFF\xFE"
    "c\0a\0t\0_\0\x3A\x04\x3E\x04\x42\x04\r\0\n\0",
    20);

INSTANTIATE_TEST_SUITE_P(
    Lists, CheckEncoding,
    ::testing::Values(
        TEncodingRow{"Utf16WithItsMark", CatKotUtf16, {}},
        TEncodingRow{"Utf8WithOneWindows1251Line", "dog_пёс\r\ncat_" + Kot1251 + "\r\n", {}},
        TEncodingRow{"Windows1251", "cat_" + Kot1251 + "\r\n", {}},
        TEncodingRow{
            "Utf8LineInAMostlyWindows1251List",
            "cat_" + Kot1251 + "\r\ntom_\xEA\xEE\xF2\xE0\r\ndog_пёс\r\n",
            {"3: UTF-8 in a list that is mostly Windows-1251: the drill shows it garbled"}},
        TEncodingRow{"UndefinedWindows1251Byte",
                     "cat_" + Kot1251 + "\r\ndog_\x98\r\n",
                     {"2: a byte that is no character in Windows-1251"}},
        TEncodingRow{"Utf8ListWithALineOfNeither",
                     "cat_кот\r\ndog_\x98\r\n",
                     {"2: encoding not recognised: the drill refuses the list"}},
        TEncodingRow{"Nul",
                     std::string("cat_kot\r\ndog\0\r\n", 14),
                     {"2: encoding not recognised: the drill refuses the list"}},
        // Byte order mark, every kind of line end, Ctrl+Z ending the text.
        TEncodingRow{"LineEnds",
                     "\xEF\xBB\xBF"
                     "cat_кот\ndog_собака\rcow_корова\r\n\x1a\r\n\r\n",
                     {}}),
    [](const ::testing::TestParamInfo<TEncodingRow>& Info) { return Info.param.Name; });

TEST(CheckTest, SaysWhereTheListOutgrowsTheDrill) {
  std::string Long;
  for (char A = 'a'; A < 'z'; ++A)  // 25 × 8 words, and one more
    for (char B = 'a'; B < 'i'; ++B) Long += std::string{A, B} + "_с" + std::string{A, B} + "\r\n";
  Long += "end_конец\r\n";
  EXPECT_EQ(Problems(Long), (TProblems{"201: more than 200 entries: the drill refuses the list"}));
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
  // What is no list to read, as the drill refuses it.
  const TRun Folder = RunCheck(QString::fromStdString(Dir.Path().string()));
  EXPECT_EQ(Folder.Status, 2);
  EXPECT_NE(Folder.Err.find(": File access denied"), std::string::npos) << Folder.Err;
}

}  // namespace
