// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// A deck from a stranger: every crafted file ends in a one-line message and exit
// status 1, or in a sane import, run as an ordinary user within generous bounds of
// time and memory; nothing is written outside the target folder, nor through a
// link; a failed import leaves nothing of its own behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "core/codepage.h"
#include "core/fileio.h"
#include "import/convert.h"
#include "import/writer.h"
#include "tests/support/child.h"
#include "tests/support/fileseam.h"
#include "tests/support/support.h"

namespace {

constexpr uid_t Nobody = 65534;

QByteArray Repeat(const QByteArray& Piece, int Times) {
  QByteArray Out;
  Out.reserve(Piece.size() * Times);
  for (int I = 0; I < Times; ++I) Out += Piece;
  return Out;
}

// ---- Files made in the test ---------------------------------------------------

quint32 Crc32(const QByteArray& Bytes) {
  quint32 Crc = 0xFFFFFFFF;
  for (const char C : Bytes) {
    Crc ^= static_cast<quint8>(C);
    for (int K = 0; K < 8; ++K) Crc = (Crc >> 1) ^ (0xEDB88320 & (0 - (Crc & 1)));
  }
  return ~Crc;
}

void Put16(QByteArray& Out, quint32 Value) {
  Out += static_cast<char>(Value & 0xFF);
  Out += static_cast<char>((Value >> 8) & 0xFF);
}
void Put32(QByteArray& Out, quint32 Value) {
  Put16(Out, Value & 0xFFFF);
  Put16(Out, Value >> 16);
}

// A zip of deflated members; StatedSize (when not 0) is what the headers claim
// as the first member's size, whatever it holds.
QByteArray Zip(const std::vector<std::pair<const char*, QByteArray>>& Members,
               quint32 StatedSize = 0) {
  QByteArray Out, Directory;
  for (const auto& [Name, Data] : Members) {
    // qCompress gives a zlib stream after a 4-byte length: a 2-byte header,
    // the raw deflate data, a 4-byte checksum.
    const QByteArray Zlib = qCompress(Data);
    const QByteArray Deflated = Zlib.mid(6, Zlib.size() - 10);
    const quint32 Size =
        StatedSize != 0 && Directory.isEmpty() ? StatedSize : static_cast<quint32>(Data.size());
    const auto Offset = static_cast<quint32>(Out.size());
    const auto Header = [&](QByteArray& To, bool Central) {
      Put32(To, Central ? 0x02014b50 : 0x04034b50);
      if (Central) Put16(To, 20);
      Put16(To, 20);
      Put16(To, 0);
      Put16(To, 8);  // deflated
      Put32(To, 0);  // time and date
      Put32(To, Crc32(Data));
      Put32(To, static_cast<quint32>(Deflated.size()));
      Put32(To, Size);
      Put16(To, static_cast<quint32>(std::strlen(Name)));
      Put16(To, 0);
      if (Central) {
        Put16(To, 0);
        Put16(To, 0);
        Put16(To, 0);
        Put32(To, 0);
        Put32(To, Offset);
      }
      To += Name;
    };
    Header(Out, false);
    Out += Deflated;
    Header(Directory, true);
  }
  const auto DirectoryAt = static_cast<quint32>(Out.size());
  Out += Directory;
  Put32(Out, 0x06054b50);
  Put32(Out, 0);
  Put16(Out, static_cast<quint32>(Members.size()));
  Put16(Out, static_cast<quint32>(Members.size()));
  Put32(Out, static_cast<quint32>(Directory.size()));
  Put32(Out, DirectoryAt);
  Put16(Out, 0);
  return Out;
}

// An old-style Anki collection (note types and decks as JSON) with one deck, a
// note type of English and Russian fields, and notes of these raw field bytes.
QByteArray AnkiCollection(const std::vector<QByteArray>& Notes) {
  TTempDir Dir;
  const std::string Path = Dir.File("collection.anki2");
  sqlite3* Db = nullptr;
  sqlite3_open(Path.c_str(), &Db);
  sqlite3_exec(Db,
               "CREATE TABLE col (models TEXT, decks TEXT);"
               "CREATE TABLE notes (id INTEGER, mid INTEGER, flds TEXT);"
               "CREATE TABLE cards (nid INTEGER, did INTEGER, ord INTEGER);"
               "INSERT INTO col VALUES ('{\"1\": {\"name\": \"Basic\", \"flds\": [{\"name\": "
               "\"English\", \"ord\": 0}, {\"name\": \"Russian\", \"ord\": 1}]}}',"
               "'{\"1\": {\"name\": \"Deck\"}}');",
               nullptr, nullptr, nullptr);
  for (std::size_t I = 0; I < Notes.size(); ++I) {
    sqlite3_stmt* Note = nullptr;
    sqlite3_prepare_v2(Db, "INSERT INTO notes VALUES (?, 1, ?)", -1, &Note, nullptr);
    sqlite3_bind_int64(Note, 1, static_cast<sqlite3_int64>(I + 1));
    // Bound as text with its length: a NUL or broken UTF-8 goes in as it is.
    sqlite3_bind_text(Note, 2, Notes[I].constData(), static_cast<int>(Notes[I].size()),
                      SQLITE_TRANSIENT);
    sqlite3_step(Note);
    sqlite3_finalize(Note);
    const std::string Card = "INSERT INTO cards VALUES (" + std::to_string(I + 1) + ", 1, 0)";
    sqlite3_exec(Db, Card.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_close(Db);
  return QByteArray::fromStdString(Dir.Read("collection.anki2"));
}

QByteArray Utf16Kvtml(bool BigEndian) {
  const QString Xml = QStringLiteral(
      "\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<kvtml version=\"2.0\">"
      "<information><title>Pets</title></information><identifiers>"
      "<identifier id=\"0\"><locale>en</locale></identifier>"
      "<identifier id=\"1\"><locale>ru</locale></identifier></identifiers><entries>"
      "<entry id=\"0\"><translation id=\"0\"><text>cat</text></translation>"
      "<translation id=\"1\"><text>кот</text></translation></entry></entries></kvtml>\n");
  QByteArray Out;
  for (const QChar C : Xml) {
    const char High = static_cast<char>(C.unicode() >> 8), Low = static_cast<char>(C.unicode());
    Out += BigEndian ? High : Low;
    Out += BigEndian ? Low : High;
  }
  return Out;
}

QByteArray Lessons(int Count, bool SameName) {
  QByteArray Out = "[Application]\ndirectSenseName=English\nreverseSenseName=Russian\n";
  for (int I = 0; I < Count; ++I)
    Out += (SameName ? QByteArray("[Lesson]") : "[Lesson " + QByteArray::number(I) + "]") +
           "\ncat=кот\n";
  return Out;
}

// ---- The program as a stranger's file meets it ----------------------------------

struct TRun {
  bool Exited = false;
  int Status = -1;
  std::string Out, Err;
};

// wordstrip-import FILE FOLDER as uid 65534 with a 2 GB address space, killed
// after 60 s: a hang or a flood of memory shows as a failed run, not a stuck test.
TRun ImportAsNobody(const TTempDir& Dir, const std::string& File, const std::string& Folder) {
  const int Out = open(Dir.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int Err = open(Dir.File("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const TChildResult Result = RunInChild(
      [&] {
        dup2(Out, 1);
        dup2(Err, 2);
#ifndef __SANITIZE_ADDRESS__
        // AddressSanitizer reserves terabytes of address space for its shadow, so
        // the sanitizer build is held to the time limit alone.
        const rlimit Memory{2000000000, 2000000000};
        setrlimit(RLIMIT_AS, &Memory);
#endif
        execl(IMPORT_PROGRAM, IMPORT_PROGRAM, File.c_str(), Folder.c_str(),
              static_cast<char*>(nullptr));
        return 96;
      },
      TChildOptions().AsNobody().Timeout(60));
  close(Out);
  close(Err);
  return {Result.Exited, Result.Code, Dir.Read("stdout"), Dir.Read("stderr")};
}

// A scratch folder that uid 65534 may pass through, with the output folder its own.
struct TStage {
  TTempDir Dir;
  TStage() {
    chmod(Dir.Path().c_str(), 0755);
    std::filesystem::create_directory(Dir.Path() / "out");
    chown((Dir.Path() / "out").c_str(), Nobody, Nobody);
  }
  std::string Out() const { return Dir.File("out"); }
};

struct TCrafted {
  const char* Name;
  const char* File;  // its name: the extension may matter
  QByteArray (*Make)();
  const char* Message;  // part of the one-line refusal; empty: a sane import
};
void PrintTo(const TCrafted& Case, std::ostream* Out) { *Out << Case.Name; }

const TCrafted Crafted[] = {
    {"KvtmlNestedAMillionDeep", "deep.kvtml",
     [] {
       return "<kvtml><e><o>" + Repeat("<a>", 1000000) + "x" + Repeat("</a>", 1000000) +
              "</o></e></kvtml>";
     },
     "XML nested more than 256 levels deep"},
    {"PlainXmlNestedAMillionDeep", "deep.xml",
     [] { return "<?xml version=\"1.0\"?>" + Repeat("<a>", 1000000) + Repeat("</a>", 1000000); },
     "XML nested more than 256 levels deep"},
    {"AttributeOfTwoMegabytes", "attr.kvtml",
     [] { return "<kvtml title=\"" + QByteArray(2 << 20, 'a') + "\"></kvtml>"; },
     "an XML tag longer than 1 MiB"},
    {"ElementOfManyAttributes", "attrs.kvtml",
     [] {
       QByteArray Xml = "<kvtml";
       for (int I = 0; I < 300; ++I) Xml += " a" + QByteArray::number(I) + "=\"x\"";
       return Xml + "></kvtml>";
     },
     "more than 256 attributes"},
    {"EntityOfAThousandCharactersManyTimes", "entities.kvtml",
     [] {
       return "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY e \"" + QByteArray(1000, 'x') +
              "\">]><kvtml version=\"2.0\"><information><title>" + Repeat("&e;", 100000) +
              "</title></information></kvtml>";
     },
     "more than 1024 references to entities"},
    {"ManyLanguagesTimesManyEntries", "ids.kvtml",
     [] {
       QByteArray Xml = "<kvtml version=\"2.0\"><identifiers>";
       for (int I = 0; I < 1001; ++I)
         Xml += "<identifier id=\"" + QByteArray::number(I) + "\"><name>n</name></identifier>";
       return Xml + "</identifiers><entries>" + Repeat("<entry/>", 100000) + "</entries></kvtml>";
     },
     "more than 1000 languages"},
    {"MillionsOfEmptyLinesAfterARow", "empty.csv",
     [] { return "cat,кот\n" + QByteArray(3000000, '\n'); }, ""},
    {"TooManyShortRows", "rows.csv", [] { return Repeat("a,b\n", 200001); },
     "more than 200000 rows"},
    {"LineOfSeparators", "seps.csv", [] { return QByteArray(4 << 20, ','); },
     "more than 1000 fields in a row"},
    {"UnterminatedQuote", "quote.csv", [] { return "a,\"" + Repeat("x\n", 100000); },
     "a field of more than 65536 characters"},
    {"ThousandsOfLessonsOfOneName", "lessons.drill", [] { return Lessons(6000, true); },
     "more than 1000 lessons"},
    {"TwentyThousandLessons", "lessons.drill", [] { return Lessons(20000, false); },
     "more than 1000 lessons"},
    {"AnkiNoteOfManyFields", "wide.apkg",
     [] {
       return Zip({{"collection.anki2", AnkiCollection({"cat\x1f\xD0\xBA\xD0\xBE\xD1\x82" +
                                                        QByteArray(2000, '\x1f')})}});
     },
     "more than 1000 fields in a note"},
    {"EmptyCompressedCollection", "empty.apkg",
     [] {
       return Zip({{"collection.anki21b", QByteArray("\x28\xB5\x2F\xFD\x20\x00\x01\x00\x00", 9)},
                   {"collection.anki2", QByteArray()}});
     },
     "no Anki collection in the package"},
    {"ZipMemberSmallerThanStated", "lie.apkg",
     [] {
       return Zip({{"collection.anki2", QByteArray(1000, 'x')}}, 5000);
     },
     "collection.anki2 holds less than its stated size"},
    {"ZipMemberLargerThanStated", "lie.apkg",
     [] {
       return Zip({{"collection.anki2", QByteArray(1000, 'x')}}, 10);
     },
     "collection.anki2 holds more than its stated size"},
    {"KvtmlInUtf16LittleEndian", "pets.kvtml", [] { return Utf16Kvtml(false); }, ""},
    {"KvtmlInUtf16BigEndian", "pets.kvtml", [] { return Utf16Kvtml(true); }, ""},
    {"AnkiFieldsWithControlBytesAndBrokenUtf8", "odd.apkg",
     [] {
       return Zip({{"collection.anki2",
                    AnkiCollection({QByteArray("cat\x1f\xD0\xBA\xD0\xBE\xD1\x82\x00\x07", 10),
                                    QByteArray("dog\x1f\xD0\xBF\xD1\x91\xD1\x81\xFF\xFE", 11)})}});
     },
     ""},
};

class CraftedFileTest : public testing::TestWithParam<TCrafted> {};

TEST_P(CraftedFileTest, EndsInAOneLineMessageOrASaneImport) {
  const TCrafted& Case = GetParam();
  TStage Stage;
  const QByteArray Bytes = Case.Make();
  Stage.Dir.Write(Case.File, Bytes.toStdString());
  chmod(Stage.Dir.File(Case.File).c_str(), 0644);
  const TRun Run = ImportAsNobody(Stage.Dir, Stage.Dir.File(Case.File), Stage.Out());
  ASSERT_TRUE(Run.Exited) << "ended by a signal or killed: " << Run.Err;
  if (*Case.Message != '\0') {
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(std::count(Run.Err.begin(), Run.Err.end(), '\n'), 1) << Run.Err;
    EXPECT_NE(Run.Err.find(Case.Message), std::string::npos) << Run.Err;
    EXPECT_TRUE(std::filesystem::is_empty(Stage.Out())) << "wrote before refusing";
    return;
  }
  EXPECT_EQ(Run.Status, 0) << Run.Err;
  ASSERT_FALSE(Run.Out.empty());
  // Every list written is text the drill can show: UTF-8 without control characters.
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Stage.Out())) {
    if (!Entry.is_regular_file()) continue;
    std::string List = Stage.Dir.Read(std::filesystem::relative(Entry.path(), Stage.Dir.Path()));
    EXPECT_TRUE(IsValidUtf8(List)) << Entry.path();
    std::erase(List, '\r');
    std::erase(List, '\n');
    EXPECT_EQ(std::count_if(List.begin(), List.end(),
                            [](char C) { return static_cast<unsigned char>(C) < 0x20; }),
              0)
        << Entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CraftedFileTest, testing::ValuesIn(Crafted),
                         [](const testing::TestParamInfo<TCrafted>& Info) {
                           return std::string(Info.param.Name);
                         });

// ---- Text the drill can take ------------------------------------------------------

struct TTextCase {
  const char* Name;
  QString English, Russian;
  std::string Line;
};
void PrintTo(const TTextCase& Case, std::ostream* Out) { *Out << Case.Name; }

class TypeableTextTest : public testing::TestWithParam<TTextCase> {};

// Nothing a keyboard cannot type reaches a word: the answer must match exactly.
TEST_P(TypeableTextTest, LeavesOnlyWhatCanBeTyped) {
  TSource Source;
  Source.Columns = {{QStringLiteral("en"), Languages::English},
                    {QStringLiteral("ru"), Languages::Russian}};
  Source.Rows << TRow{QStringLiteral("line 1"), {GetParam().English, GetParam().Russian}};
  const TConverted Converted = Convert(Source, QStringLiteral("t"), false);
  ASSERT_EQ(Converted.Deck.Entries.size(), 1u);
  EXPECT_EQ(ListLine(Converted.Deck.Entries.front()), GetParam().Line);
}

const TTextCase TextCases[] = {
    {"ByteOrderMarkInside", QStringLiteral("d\uFEFFog"), QStringLiteral("собака"), "dog_собака"},
    {"ZeroWidthSpace", QStringLiteral("fi\u200Bsh"), QStringLiteral("ры\u200Dба"), "fish_рыба"},
    {"SoftHyphen", QStringLiteral("fish"), QStringLiteral("ры\u00ADба"), "fish_рыба"},
    {"BidirectionalControls", QStringLiteral("\u202Eyes\u2066"), QStringLiteral("да\u2069"),
     "yes_да"},
    {"DecomposedLetters", QStringLiteral("hedgehog"), QStringLiteral("е\u0308ж"), "hedgehog_ёж"},
    {"DecomposedShortI", QStringLiteral("yogi"), QStringLiteral("и\u0306ог"), "yogi_йог"},
    {"ControlCharacters", QStringLiteral("c%1at%2").arg(QChar(0)).arg(QChar(7)),
     QStringLiteral("к%1от%2").arg(QChar(0x1B)).arg(QChar(0x85)), "cat_кот"},
};
INSTANTIATE_TEST_SUITE_P(Words, TypeableTextTest, testing::ValuesIn(TextCases),
                         [](const testing::TestParamInfo<TTextCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// ---- Where the lists go ------------------------------------------------------------

// Every entry below Root with its bytes ("-> target" for a link, "dir" for a
// folder). Without Private, a list's private staging name (which the next import
// removes where a failed unlink left it) is left out.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& Root,
                                            bool Private = true) {
  std::map<std::string, std::string> Found;
  for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root)) {
    const std::string Name = std::filesystem::relative(Entry.path(), Root).string();
    if (!Private && Entry.path().filename().string().rfind(".words.txt.", 0) == 0) continue;
    if (Entry.is_symlink()) {
      Found[Name] = "-> " + std::filesystem::read_symlink(Entry.path()).string();
    } else if (Entry.is_directory()) {
      Found[Name] = "dir";
    } else {
      Found[Name] = FileBytes(Entry.path());
    }
  }
  return Found;
}

std::string RefusalOf(const std::vector<TListPlan>& Lists, const std::filesystem::path& Folder,
                      bool KeepExisting) {
  try {
    WriteLists(Lists, Folder, KeepExisting);
  } catch (const EImportError& Error) {
    return Error.what();
  }
  return "written";
}

TEST(TargetTest, ALinkWhereADeckFolderOrListGoesIsRefusedByName) {
  TTempDir Dir;
  const auto Target = Dir.Path() / "lists";
  std::filesystem::create_directories(Dir.Path() / "elsewhere");
  std::filesystem::create_directories(Target / "Real");
  std::filesystem::create_symlink(Dir.Path() / "elsewhere", Target / "Pets");
  std::filesystem::create_symlink(Dir.Path() / "elsewhere/words.txt", Target / "Real/words.txt");
  const auto Before = Snapshot(Dir.Path());
  for (const bool KeepExisting : {false, true}) {
    SCOPED_TRACE(KeepExisting ? "as a file manager opens it" : "as a command");
    EXPECT_EQ(
        RefusalOf({{"A", {{"a", "а", ""}}}, {"Pets", {{"c", "к", ""}}}}, Target, KeepExisting),
        (Target / "Pets").string() +
            " is a symbolic link; nothing was written (a link is never followed)");
    EXPECT_EQ(RefusalOf({{"Real", {{"c", "к", ""}}}}, Target, KeepExisting),
              (Target / "Real/words.txt").string() +
                  " is a symbolic link; nothing was written (a link is never followed)");
    EXPECT_EQ(Snapshot(Dir.Path()), Before);
  }
}

TEST(TargetTest, DecksNeverTakeTheMenusNamesNorStartWithADotOrDash) {
  std::vector<TDeck> Decks;
  for (const char* Title :
       {"words.txt", "vorn", "VORN.bak.2", "words.txt.aB3dE9", "-rf", ".profile", "--", "vorn 1"})
    Decks.push_back({Title, {{"a", "б", ""}}});
  std::vector<std::string> Folders;
  for (const TListPlan& List : PlanLists(Decks, "file")) Folders.push_back(List.Folder);
  EXPECT_EQ(Folders, (std::vector<std::string>{"words.txt (deck)", "vorn (deck)",
                                               "VORN.bak.2 (deck)", "words.txt.aB3dE9 (deck)", "rf",
                                               "profile", "file", "vorn 1"}));
}

TEST(TargetTest, AThousandDecksOfOneNameGetDistinctNamesAndMoreAreRefused) {
  std::vector<TDeck> Decks(MaxLists, TDeck{"Verbs", {{"go", "идти", ""}}});
  Decks[1].Title = "Verbs (3)";  // a name the numbering must step over
  const std::vector<TListPlan> Lists = PlanLists(Decks, "file");
  std::set<std::string> Names;
  for (const TListPlan& List : Lists) Names.insert(List.Folder);
  EXPECT_EQ(Names.size(), MaxLists);
  EXPECT_EQ(Lists[2].Folder, "Verbs (2)");
  EXPECT_EQ(Lists[3].Folder, "Verbs (4)");
  Decks.push_back(Decks.front());
  EXPECT_THROW(PlanLists(Decks, "file"), EImportError);
}

// Each file call of an import into a folder that holds a learner's lists fails in
// turn: the import is refused and the folder is as it was, or the failure did not
// matter (a stale file not listed) and the import is whole.
TEST(AllOrNothingTest, EveryFailedCallLeavesTheFolderAsItWas) {
  const std::vector<TListPlan> Lists = {
      {"New", {{"a", "а", ""}}}, {"Empty", {{"b", "б", ""}}}, {"Newer", {{"c", "ц", ""}}}};
  const auto Prepare = [](const TTempDir& Dir) {
    std::filesystem::create_directories(Dir.Path() / "Empty");
    std::filesystem::create_directories(Dir.Path() / "Mine");
    Dir.Write("Mine/words.txt", "mine_моё\r\n");
  };
  int Calls = 0;
  std::map<std::string, std::string> Whole;
  {
    TTempDir Dir;
    Prepare(Dir);
    TFileSeam Seam;
    WriteLists(Lists, Dir.Path());
    Calls = Seam.Calls();
    Whole = Snapshot(Dir.Path());
  }
  ASSERT_GT(Calls, 10);
  for (const int Errno : {EIO, ENOSPC}) {
    for (int Call = 1; Call <= Calls; ++Call) {
      SCOPED_TRACE("call " + std::to_string(Call) + ": " + std::strerror(Errno));
      TTempDir Dir;
      Prepare(Dir);
      const auto Before = Snapshot(Dir.Path());
      bool Refused = false;
      int Open = 0;
      {
        TFileSeam Seam;
        Seam.FailCall(Call, Errno);
        try {
          WriteLists(Lists, Dir.Path());
        } catch (const EImportError& Error) {
          Refused = true;
          EXPECT_NE(std::string(Error.what()).find(std::strerror(Errno)), std::string::npos)
              << Error.what();
        }
        Open = Seam.OpenDescriptors();
      }
      EXPECT_EQ(Open, 0);
      // Only where the failed call was the one to remove a private name may it stay.
      EXPECT_EQ(Snapshot(Dir.Path(), false), Refused ? Before : Whole);
    }
  }
}

// A real full disk: a tmpfs of two pages, one of them the learner's list, as an
// ordinary user. Needs the right to mount (CI runs as root).
TEST(AllOrNothingTest, AFullDiskLeavesNoListAndNoFolderOfTheImport) {
  TStage Stage;
  const std::string Mount = Stage.Out();
  if (mount("wordstrip-test", Mount.c_str(), "tmpfs", 0, "size=8k,mode=0755,uid=65534,gid=65534") !=
      0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
  struct TUnmount {
    std::string Path;
    ~TUnmount() { umount2(Path.c_str(), MNT_DETACH); }
  } Unmount{Mount};
  std::filesystem::create_directory(Stage.Dir.Path() / "out/Mine");
  Stage.Dir.Write("out/Mine/words.txt", "mine_моё\r\n");
  QByteArray Deck;
  for (int I = 0; I < 450; ++I)
    Deck += QByteArray("w") + static_cast<char>('a' + I % 26) + static_cast<char>('a' + I / 26) +
            "\tс\n";
  Stage.Dir.Write("big.txt", Deck.toStdString());
  chmod(Stage.Dir.File("big.txt").c_str(), 0644);
  const auto Before = Snapshot(Mount);
  const TRun Run = ImportAsNobody(Stage.Dir, Stage.Dir.File("big.txt"), Mount);
  EXPECT_EQ(Run.Status, 1);
  EXPECT_NE(Run.Err.find("No space left on device"), std::string::npos) << Run.Err;
  EXPECT_EQ(Snapshot(Mount), Before);
}

// A list that a killed import was writing stays under its private name; the next
// import into that folder removes it, and only it.
TEST(StagingTest, AKilledImportsFilesGoAtTheNextImport) {
  TTempDir Dir;
  std::filesystem::create_directories(Dir.Path() / "Pets");
  Dir.Write("Pets/.words.txt.aB3dE9", "half_a-list");     // abandoned
  Dir.Write("Pets/.words.txt.Busy12", "another_import");  // being written
  Dir.Write("Pets/.words.txt.short", "mine");             // another pattern
  Dir.Write("Pets/.wordstrip-Qw3rty", "\x07");            // the drill's own
  std::filesystem::create_symlink("words.txt", Dir.Path() / "Pets/.words.txt.Link12");
  // Locked through a descriptor of its own, as another import holds its file.
  const int Busy = open(Dir.File("Pets/.words.txt.Busy12").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(Busy, LOCK_EX), 0);
  WriteLists({{"Pets", {{"cat", "кот", ""}}}}, Dir.Path());
  close(Busy);
  EXPECT_EQ(Dir.Names(), std::vector<std::string>{"Pets"});
  std::vector<std::string> Left;
  for (const auto& Entry : std::filesystem::directory_iterator(Dir.Path() / "Pets"))
    Left.push_back(Entry.path().filename().string());
  std::sort(Left.begin(), Left.end());
  EXPECT_EQ(Left, (std::vector<std::string>{".words.txt.Busy12", ".words.txt.Link12",
                                            ".words.txt.short", ".wordstrip-Qw3rty", "words.txt"}));
}

}  // namespace
