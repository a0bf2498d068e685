// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// An Anki collection: an SQLite database. Notes keep their fields in one text,
// separated by 0x1f, in the order of their note type's fields, whose names may
// declare the languages ("English", "Russian"). Older collections describe note
// types and decks as JSON in the single row of the "col" table; newer ones
// (schema 18) have tables "notetypes", "fields" and "decks". Each deck becomes a
// deck of its own; a deck that mixes note types becomes one per type.
#include <sqlite3.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <memory>

#include "import/deck.h"
#include "import/readers.h"

namespace {

constexpr QChar FieldSeparator = u'\x1f';

struct TNoteType {
  QString Name;
  QStringList Fields;
};

class TDatabase {
 public:
  // Opens a copy of Bytes in memory, read-only: nothing touches the disk.
  explicit TDatabase(const QByteArray& Bytes) {
    if (sqlite3_open_v2(":memory:", &Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw EImportError("cannot open an in-memory database");
    const auto Size = static_cast<sqlite3_int64>(Bytes.size());
    auto* Copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(Size)));
    if (Copy == nullptr) throw EImportError("out of memory for the Anki collection");
    std::copy(Bytes.begin(), Bytes.end(), Copy);
    if (sqlite3_deserialize(Db, "main", Copy, Size, Size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
        SQLITE_OK)
      throw NotACollection();
    // A hostile database may ask for endless work (a deep recursive view, a
    // huge join); give up after a bounded number of steps.
    sqlite3_progress_handler(
        Db, 1000, [](void* Count) { return ++*static_cast<long*>(Count) > 200000 ? 1 : 0; },
        &Steps);
  }
  ~TDatabase() { sqlite3_close(Db); }
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  static EImportError NotACollection(const char* Detail = nullptr) {
    return EImportError(std::string("an SQLite database that is not an Anki collection") +
                        (Detail != nullptr ? std::string(" (") + Detail + ")" : std::string()));
  }

  bool HasTable(const char* Name) {
    bool Found = false;
    Query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
          {QString::fromLatin1(Name)}, [&](sqlite3_stmt*) { Found = true; });
    return Found;
  }

  // Runs Sql with text parameters, calling Row for each result row.
  template <typename TRowFunction>
  void Query(const char* Sql, const QStringList& Parameters, TRowFunction Row) {
    sqlite3_stmt* Raw = nullptr;
    if (sqlite3_prepare_v2(Db, Sql, -1, &Raw, nullptr) != SQLITE_OK)
      throw NotACollection(sqlite3_errmsg(Db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> Statement(Raw, sqlite3_finalize);
    for (int I = 0; I < Parameters.size(); ++I) {
      const QByteArray Utf8 = Parameters[I].toUtf8();
      sqlite3_bind_text(Raw, I + 1, Utf8.constData(), static_cast<int>(Utf8.size()),
                        SQLITE_TRANSIENT);
    }
    for (;;) {
      const int Step = sqlite3_step(Raw);
      if (Step == SQLITE_DONE) return;
      if (Step != SQLITE_ROW) throw NotACollection(sqlite3_errmsg(Db));
      Row(Raw);
    }
  }

 private:
  sqlite3* Db = nullptr;
  long Steps = 0;
};

QString Text(sqlite3_stmt* Statement, int Column) {
  const auto* Bytes = sqlite3_column_text(Statement, Column);
  const int Size = sqlite3_column_bytes(Statement, Column);
  if (Size > MaxFieldCharacters * 4 * 16) throw EImportError("an Anki note larger than 4 MiB");
  return QString::fromUtf8(reinterpret_cast<const char*>(Bytes), Size);
}

QJsonObject JsonObject(const QString& Json) {
  QJsonParseError Error{};
  const QJsonDocument Document = QJsonDocument::fromJson(Json.toUtf8(), &Error);
  if (Error.error != QJsonParseError::NoError || !Document.isObject())
    throw TDatabase::NotACollection("its note types are not JSON");
  return Document.object();
}

// The last part of a deck's name: Anki nests decks as "Parent::Child", stored
// with 0x1f between the parts in newer collections.
QString ShortDeckName(QString Name) {
  Name.replace(FieldSeparator, QStringLiteral("::"));
  return Name.section(QStringLiteral("::"), -1).trimmed();
}

}  // namespace

QList<TSource> ReadAnkiCollection(const QByteArray& Database) {
  TDatabase Db(Database);
  QHash<qint64, TNoteType> Types;
  QHash<qint64, QString> Decks;
  if (Db.HasTable("notetypes") && Db.HasTable("fields")) {
    Db.Query("SELECT id, name FROM notetypes", {},
             [&](sqlite3_stmt* S) { Types[sqlite3_column_int64(S, 0)].Name = Text(S, 1); });
    Db.Query("SELECT ntid, name FROM fields ORDER BY ntid, ord", {},
             [&](sqlite3_stmt* S) { Types[sqlite3_column_int64(S, 0)].Fields << Text(S, 1); });
    Db.Query("SELECT id, name FROM decks", {}, [&](sqlite3_stmt* S) {
      Decks[sqlite3_column_int64(S, 0)] = ShortDeckName(Text(S, 1));
    });
  } else if (Db.HasTable("col")) {
    Db.Query("SELECT models, decks FROM col LIMIT 1", {}, [&](sqlite3_stmt* S) {
      const QJsonObject Models = JsonObject(Text(S, 0));
      for (auto It = Models.begin(); It != Models.end(); ++It) {
        const QJsonObject Model = It.value().toObject();
        TNoteType& Type = Types[It.key().toLongLong()];
        Type.Name = Model.value(QLatin1String("name")).toString();
        QMap<int, QString> ByOrder;
        const QJsonArray Fields = Model.value(QLatin1String("flds")).toArray();
        for (const QJsonValue& F : Fields)
          ByOrder[F.toObject().value(QLatin1String("ord")).toInt()] =
              F.toObject().value(QLatin1String("name")).toString();
        Type.Fields = ByOrder.values();
      }
      const QJsonObject DeckList = JsonObject(Text(S, 1));
      for (auto It = DeckList.begin(); It != DeckList.end(); ++It)
        Decks[It.key().toLongLong()] =
            ShortDeckName(It.value().toObject().value(QLatin1String("name")).toString());
    });
  } else {
    throw TDatabase::NotACollection("it has no note types");
  }
  if (!Db.HasTable("notes") || !Db.HasTable("cards")) throw TDatabase::NotACollection("no notes");

  // One table per deck and note type, in the order their first notes came.
  QList<TSource> Sources;
  QMap<QPair<qint64, qint64>, qsizetype> Index;
  QHash<qint64, int> TypesPerDeck;
  int NoteNumber = 0;
  Db.Query(
      "SELECT n.mid, n.flds, (SELECT c.did FROM cards c WHERE c.nid = n.id ORDER BY c.ord LIMIT 1) "
      "FROM notes n ORDER BY n.id",
      {}, [&](sqlite3_stmt* S) {
        RequireAtMost(++NoteNumber, MaxRows, "notes");
        const qint64 Type = sqlite3_column_int64(S, 0);
        const qint64 Deck = sqlite3_column_int64(S, 2);
        const auto Key = qMakePair(Deck, Type);
        if (!Index.contains(Key)) {
          RequireAtMost(Sources.size() + 1, MaxDecks, "decks");
          Index[Key] = Sources.size();
          TypesPerDeck[Deck] += 1;
          TSource Source;
          Source.Html = true;
          Source.Title = Decks.value(Deck);
          for (const QString& Name : Types.value(Type).Fields) Source.Columns << ColumnNamed(Name);
          Sources << Source;
        }
        TRow Row{QStringLiteral("note %1").arg(NoteNumber), Text(S, 1).split(FieldSeparator)};
        RequireAtMost(Row.Fields.size(), MaxFieldsPerRow, "fields in a note");
        for (const QString& Field : Row.Fields) RequireFieldSize(Field, Row.Where);
        Sources[Index[Key]].Rows << Row;
      });
  // A deck with notes of several types: one list per type, named after both.
  for (auto It = Index.begin(); It != Index.end(); ++It) {
    if (TypesPerDeck.value(It.key().first) < 2) continue;
    TSource& Source = Sources[It.value()];
    Source.Title += QStringLiteral(" (") + Types.value(It.key().second).Name + u')';
  }
  if (Sources.isEmpty()) throw EImportError("an Anki collection without notes");
  return Sources;
}
