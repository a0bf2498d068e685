// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// An Anki collection: an SQLite database. Notes keep their fields in one text,
// separated by 0x1f, in the order of their note type's fields, whose names may
// declare the languages ("English", "Russian"). Older collections describe note
// types and decks as JSON in the single row of the "col" table; newer ones
// (schema 18) have tables "notetypes", "fields" and "decks". Each deck becomes a
// deck of its own; a deck that mixes note types becomes one per type.
#include <sqlite3.h>

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <memory>

#include "import/deck.h"
#include "import/readers.h"

namespace {

constexpr QChar FieldSeparator = u'\x1f';

struct TNoteType {
  QString Name;
  QStringList Fields;
};

// Bounds on the work a collection may ask for: a hostile database may hold a
// deep recursive view, a huge join or generated columns that burn time on every
// row read.
constexpr auto QueryTime = std::chrono::seconds(5);
constexpr long MaxProgressCalls = 2'000'000;  // of ProgressSteps virtual machine steps each
constexpr int ProgressSteps = 1000;
constexpr int MaxValueBytes = 16 << 20;   // a note's fields, far above any real one
constexpr qsizetype MaxNoteFields = 256;  // note types of real decks have a handful

class TDatabase {
 public:
  // Opens a private copy of Bytes (and of its write-ahead log, when there is
  // one) as an untrusted database: read-only, in a folder only this user can
  // enter, with none of SQLite's features that run code or write.
  explicit TDatabase(const QByteArray& Bytes, const QByteArray& Wal) {
    try {
      Open(Bytes, Wal);
    } catch (...) {
      sqlite3_close(Db);  // no destructor runs for a half-made object
      throw;
    }
  }
  ~TDatabase() { sqlite3_close(Db); }
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

 private:
  void Open(const QByteArray& Bytes, const QByteArray& Wal) {
    if (!Folder.isValid()) throw EImportError("cannot make a private temporary folder");
    QFile::setPermissions(Folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString Path = Folder.filePath(QStringLiteral("collection"));
    WritePrivate(Path, Bytes);
    if (!Wal.isEmpty()) WritePrivate(Path + QStringLiteral("-wal"), Wal);
    // Without its log, a collection in write-ahead-log mode (as Anki keeps it)
    // is read as it stands, and nothing is made beside it.
    const QByteArray Uri = "file:" + QUrl::toPercentEncoding(Path, "/") +
                           (Wal.isEmpty() ? "?mode=ro&immutable=1" : "?mode=ro");
    if (sqlite3_open_v2(Uri.constData(), &Db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_PRIVATECACHE,
                        nullptr) != SQLITE_OK)
      throw NotACollection(Db != nullptr ? sqlite3_errmsg(Db) : "out of memory");
    sqlite3_extended_result_codes(Db, 1);
    for (const auto& [Option, Value] :
         {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
          std::pair{SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
          std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}, std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0}})
      if (sqlite3_db_config(Db, Option, Value, nullptr) != SQLITE_OK)
        throw EImportError("this SQLite cannot open a database safely");
    sqlite3_limit(Db, SQLITE_LIMIT_LENGTH, MaxValueBytes);
    sqlite3_limit(Db, SQLITE_LIMIT_ATTACHED, 0);
    Deadline = std::chrono::steady_clock::now() + QueryTime;
    sqlite3_progress_handler(
        Db, ProgressSteps,
        [](void* Self) {
          auto* Database = static_cast<TDatabase*>(Self);
          return ++Database->Steps > MaxProgressCalls ||
                         std::chrono::steady_clock::now() > Database->Deadline
                     ? 1
                     : 0;
        },
        this);
    // A bounded page cache, and no file mapped into memory.
    Execute("PRAGMA cache_size = -4096");
    Execute("PRAGMA mmap_size = 0");
  }

 public:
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
      if (Step == SQLITE_INTERRUPT)
        throw EImportError("an Anki collection that asks for endless work; not read");
      if (Step != SQLITE_ROW) throw NotACollection(sqlite3_errmsg(Db));
      Row(Raw);
    }
  }

 private:
  static void WritePrivate(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !File.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        File.write(Bytes) != Bytes.size() || !File.flush())
      throw EImportError("cannot copy the Anki collection to a private temporary folder: " +
                         File.errorString().toStdString());
  }
  void Execute(const char* Sql) {
    Query(Sql, {}, [](sqlite3_stmt*) {});
  }

  QTemporaryDir Folder;
  sqlite3* Db = nullptr;
  long Steps = 0;
  std::chrono::steady_clock::time_point Deadline;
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

// A deck's name with its path: Anki nests decks as "Parent::Child", stored with
// 0x1f between the parts in newer collections; "WORDS::rus-en" is "WORDS - rus-en".
QString DeckName(QString Name) {
  Name.replace(FieldSeparator, QStringLiteral("::"));
  QStringList Parts = Name.split(QStringLiteral("::"));
  for (QString& Part : Parts) Part = Part.trimmed();
  Parts.removeAll(QString());
  return Parts.join(QStringLiteral(" - "));
}

}  // namespace

QList<TSource> ReadAnkiCollection(const QByteArray& Database, const QByteArray& Wal) {
  TDatabase Db(Database, Wal);
  QHash<qint64, TNoteType> Types;
  QHash<qint64, QString> Decks;
  if (Db.HasTable("notetypes") && Db.HasTable("fields")) {
    Db.Query("SELECT id, name FROM notetypes", {},
             [&](sqlite3_stmt* S) { Types[sqlite3_column_int64(S, 0)].Name = Text(S, 1); });
    Db.Query("SELECT ntid, name FROM fields ORDER BY ntid, ord", {},
             [&](sqlite3_stmt* S) { Types[sqlite3_column_int64(S, 0)].Fields << Text(S, 1); });
    Db.Query("SELECT id, name FROM decks", {},
             [&](sqlite3_stmt* S) { Decks[sqlite3_column_int64(S, 0)] = DeckName(Text(S, 1)); });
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
            DeckName(It.value().toObject().value(QLatin1String("name")).toString());
    });
  } else {
    throw TDatabase::NotACollection("it has no note types");
  }
  if (!Db.HasTable("notes") || !Db.HasTable("cards")) throw TDatabase::NotACollection("no notes");

  // Each note's deck is that of its first card. Only the columns needed are
  // read: a column computed by a hostile schema is never asked for.
  QHash<qint64, QPair<qint64, qint64>> DeckOfNote;  // note -> (card's ord, deck)
  Db.Query("SELECT nid, ord, did FROM cards", {}, [&](sqlite3_stmt* S) {
    const qint64 Note = sqlite3_column_int64(S, 0), Ord = sqlite3_column_int64(S, 1);
    const auto Found = DeckOfNote.constFind(Note);
    if (Found == DeckOfNote.constEnd() || Ord < Found->first)
      DeckOfNote.insert(Note, {Ord, sqlite3_column_int64(S, 2)});
  });

  // One table per deck and note type, in the order their first notes came.
  QList<TSource> Sources;
  QMap<QPair<qint64, qint64>, qsizetype> Index;
  QHash<qint64, int> TypesPerDeck;
  int NoteNumber = 0;
  Db.Query("SELECT id, mid, flds FROM notes ORDER BY id", {}, [&](sqlite3_stmt* S) {
    RequireAtMost(++NoteNumber, MaxRows, "notes");
    const qint64 Type = sqlite3_column_int64(S, 1);
    const qint64 Deck = DeckOfNote.value(sqlite3_column_int64(S, 0)).second;
    const auto Key = qMakePair(Deck, Type);
    if (!Index.contains(Key)) {
      RequireAtMost(Sources.size() + 1, MaxDecks, "decks");
      Index[Key] = Sources.size();
      TypesPerDeck[Deck] += 1;
      TSource Source;
      Source.Html = Source.PageText = true;
      Source.Title = Decks.value(Deck);
      for (const QString& Name : Types.value(Type).Fields) Source.Columns << ColumnNamed(Name);
      Sources << Source;
    }
    TRow Row{QStringLiteral("note %1").arg(NoteNumber), Text(S, 2).split(FieldSeparator)};
    if (Row.Fields.size() > MaxNoteFields)
      throw EImportError(QStringLiteral("%1: more than %2 fields; not a vocabulary")
                             .arg(Row.Where)
                             .arg(MaxNoteFields)
                             .toStdString());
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
