// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// What the importer's fuzz target checks: any bytes either end in EImportError
// or become entries that a word list can hold and the drill can take.
#include <QString>
#include <set>

#include "core/codepage.h"
#include "fuzz/checks.h"
#include "import/convert.h"
#include "import/readers.h"
#include "import/writer.h"

namespace {

// TCheckFailure is no EImportError, so a rule broken inside a try block of CheckImport passes its
// handler and reaches the entry point, which prints the text and aborts.
void Require(bool Condition, const std::string& What) {
  if (!Condition) throw TCheckFailure(What);
}

// Word is true for the English and Russian fields and false for notes, so a note may be empty or
// hold spaces. KeepAll lifts the last two rules from words as well.
void CheckField(const std::string& Field, bool Word, bool KeepAll) {
  Require(Field.find_first_of("_\r\n") == std::string::npos,
          "a field holds _ or a line end: " + Field);
  // Text the drill can show, whatever the file held.
  Require(IsValidUtf8(Field), "a field is no UTF-8: " + Field);
  // The UTF-8 check has to come first: fromStdString replaces malformed bytes, which would hide
  // them from the tests on Text.
  const QString Text = QString::fromStdString(Field);
  for (const QChar C : Text)
    Require(C.category() != QChar::Other_Control && C.category() != QChar::Other_Format,
            "a field holds a control or invisible character: " + Field);
  Require(Text == Text.normalized(QString::NormalizationForm_C), "a field is not NFC: " + Field);
  if (!Word || KeepAll) return;
  Require(!Field.empty(), "an empty word was kept");
  Require(Field.find_first_of(" \t012") == std::string::npos,
          "a word the drill cannot take: " + Field);
}

}  // namespace

void CheckImport(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return;
  static const char* const Hints[] = {"", "csv", "drill", "apkg"};
  // Bits 0-1 pick the hint and bit 2 sets KeepAll: a first byte of 6 gives "drill" with KeepAll
  // on.
  const QString Hint = QLatin1String(Hints[Data[0] % 4]);
  const bool KeepAll = (Data[0] & 4) != 0;
  const QByteArray Bytes(reinterpret_cast<const char*>(Data + 1), static_cast<qsizetype>(Size - 1));
  std::vector<TDeck> Decks;
  try {
    for (const TSource& Source : ReadVocabulary(Bytes, Hint)) {
      const TConverted Converted = Convert(Source, QStringLiteral("deck"), KeepAll);
      for (const TEntry& Entry : Converted.Deck.Entries) {
        CheckField(Entry.English, true, KeepAll);
        CheckField(Entry.Russian, true, KeepAll);
        CheckField(Entry.Note, false, KeepAll);
      }
      // Rows may vanish but not multiply: 5 rows can give 3 entries and 2 left out, not 4 and 2.
      Require(KeepAll || Converted.Deck.Entries.size() + Converted.LeftOut.size() <=
                             static_cast<std::size_t>(Source.Rows.size()),
              "more entries than rows");
      Decks.push_back(Converted.Deck);
    }
  } catch (const EImportError&) {
    return;  // refused with a message: fine
  }
  std::vector<TListPlan> Lists;
  try {
    Lists = PlanLists(Decks, "deck");
  } catch (const EImportError&) {
    // PlanLists may refuse several decks, or one too big for a single list; one deck of at most
    // MaxListEntries entries has to be planned.
    Require(Decks.size() > 1 || Decks.front().Entries.size() > MaxListEntries,
            "a refused plan of a single small deck");
    return;  // more lists than one file may make
  }
  Require(Lists.size() <= MaxLists, "more lists than one file may make");
  std::set<std::string> Folders;
  for (const TListPlan& List : Lists) {
    Require(List.Entries.size() <= MaxListEntries, "a list of more than 200 entries");
    // The emptiness test stands first because front() on an empty string is undefined.
    Require(!List.Folder.empty() && List.Folder.find('/') == std::string::npos &&
                List.Folder.front() != '.' && List.Folder.front() != '-',
            "an unsafe folder name: " + List.Folder);
    Require(List.Folder != "words.txt" && List.Folder != "vorn",
            "a folder of the menu's own names: " + List.Folder);
    // The second member is false when the set already holds the name, so a repeat fails here.
    Require(Folders.insert(List.Folder).second, "two lists in one folder: " + List.Folder);
  }
}
