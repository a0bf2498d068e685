// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "fuzz/checks.h"

TModelList ModelWordList(std::string_view Bytes) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (Bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark) Bytes.remove_prefix(3);
  Bytes = Bytes.substr(0, Bytes.find('\x1a'));

  TModelList Model;
  std::size_t Text = 0;
  std::size_t Pos = 0;
  while (Pos < Bytes.size()) {
    const std::size_t End = std::min(Bytes.find_first_of("\r\n", Pos), Bytes.size());
    // Whichever bound the text reaches first, reading it from the start, is the one named.
    if (Model.Entries.size() == 200) {
      Model.Refusal = "Database too large: more than 200 entries.";
      break;
    }
    Text += End - Pos;
    if (Text > MaxWordListText) {
      Model.Refusal = "Database too large: more than 1 MiB of text.";
      break;
    }
    Model.Entries.emplace_back(Bytes.substr(Pos, End - Pos));
    if (End == Bytes.size()) break;
    Pos = End + 1;
    if (Bytes[End] == '\r' && Pos < Bytes.size() && Bytes[Pos] == '\n') ++Pos;
  }
  if (!Model.Refusal.empty()) {
    Model.Refused = true;
    Model.Entries.clear();
  }
  return Model;
}

TModelCard ModelCard(std::string_view Entry, bool Forward) {
  std::vector<std::string> Fields;
  std::size_t Pos = 0;
  for (;;) {
    const std::size_t End = Entry.find('_', Pos);
    Fields.emplace_back(Entry.substr(Pos, End == std::string_view::npos ? End : End - Pos));
    if (End == std::string_view::npos || Fields.size() == 10) break;
    Pos = End + 1;
  }
  const std::size_t Count = Fields.size();
  Fields.resize(std::max<std::size_t>(Count, 3));

  TModelCard Card;
  Card.Question = Forward ? Fields[0] : Fields[1];
  Card.Answer = Forward ? Fields[1] : Fields[0];
  Card.Note = Fields[2];
  if (Forward && Count > 3)
    Card.Hints.assign(Fields.begin() + 3, Fields.begin() + static_cast<long>(Count));
  return Card;
}
