// SPDX-FileCopyrightText: 2026 The wordstrip authors
// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives: Anki's .apkg (a collection database, in its newest form
// compressed with zstd) and Mnemosyne's .cards (the cards as XML, a METADATA
// file with the set's name). Every size is bounded before it is allocated.
#include <zip.h>
#include <zstd.h>

#include <QRegularExpression>
#include <memory>

#include "import/deck.h"
#include "import/readers.h"

namespace {

// A member's read error, as libzip tells it.
[[noreturn]] void Damaged(zip_file_t* File) {
  throw EImportError(std::string("a damaged zip archive: ") + zip_file_strerror(File));
}

// A zip archive read from memory with libzip.
class TZip {
 public:
  explicit TZip(const QByteArray& Bytes) {
    zip_error_t Error;
    zip_error_init(&Error);
    zip_source_t* Source = zip_source_buffer_create(
        Bytes.constData(), static_cast<zip_uint64_t>(Bytes.size()), 0, &Error);
    if (Source != nullptr) {
      Archive = zip_open_from_source(Source, ZIP_RDONLY | ZIP_CHECKCONS, &Error);
      if (Archive == nullptr) zip_source_free(Source);
    }
    if (Archive == nullptr) {
      const std::string Text =
          std::string("a damaged zip archive (") + zip_error_strerror(&Error) + ")";
      zip_error_fini(&Error);
      throw EImportError(Text);
    }
    zip_error_fini(&Error);
  }
  ~TZip() { zip_discard(Archive); }
  TZip(const TZip&) = delete;
  TZip& operator=(const TZip&) = delete;

  bool Has(const char* Name) const { return zip_name_locate(Archive, Name, 0) >= 0; }

  // The whole of one member, at most MaxFileBytes of it.
  QByteArray Read(const char* Name) const {
    zip_stat_t Stat;
    zip_stat_init(&Stat);
    if (zip_stat(Archive, Name, 0, &Stat) != 0 || (Stat.valid & ZIP_STAT_SIZE) == 0)
      throw EImportError(std::string("a damaged zip archive: no size for ") + Name);
    if (Stat.size > static_cast<zip_uint64_t>(MaxFileBytes))
      throw EImportError(std::string(Name) + " in the archive is larger than 256 MiB");
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> File(zip_fopen(Archive, Name, 0),
                                                                 zip_fclose);
    if (!File) throw EImportError(std::string("a damaged zip archive: ") + zip_strerror(Archive));
    QByteArray Bytes(static_cast<qsizetype>(Stat.size), Qt::Uninitialized);
    zip_uint64_t Done = 0;
    while (Done < Stat.size) {
      const zip_int64_t Got = zip_fread(File.get(), Bytes.data() + Done, Stat.size - Done);
      if (Got < 0) Damaged(File.get());
      if (Got == 0)
        throw EImportError(std::string("a damaged zip archive: ") + Name +
                           " holds less than its stated size");
      Done += static_cast<zip_uint64_t>(Got);
    }
    // One more read reaches the member's end, where its checksum is compared.
    char Extra = 0;
    const zip_int64_t Got = zip_fread(File.get(), &Extra, 1);
    if (Got < 0) Damaged(File.get());
    if (Got > 0)
      throw EImportError(std::string("a damaged zip archive: ") + Name +
                         " holds more than its stated size");
    return Bytes;
  }

 private:
  zip_t* Archive = nullptr;
};

// A zstd stream, decompressed up to MaxFileBytes.
QByteArray Unzstd(const QByteArray& Compressed) {
  const std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> Context(ZSTD_createDCtx(),
                                                                   ZSTD_freeDCtx);
  QByteArray Out;
  QByteArray Chunk(static_cast<qsizetype>(ZSTD_DStreamOutSize()), Qt::Uninitialized);
  ZSTD_inBuffer In{Compressed.constData(), static_cast<size_t>(Compressed.size()), 0};
  size_t Last = 0;
  while (In.pos < In.size) {
    ZSTD_outBuffer Buffer{Chunk.data(), static_cast<size_t>(Chunk.size()), 0};
    Last = ZSTD_decompressStream(Context.get(), &Buffer, &In);
    if (ZSTD_isError(Last))
      throw EImportError(std::string("a damaged Anki collection: ") + ZSTD_getErrorName(Last));
    if (Out.size() + static_cast<qsizetype>(Buffer.pos) > MaxFileBytes)
      throw EImportError("the Anki collection is larger than 256 MiB");
    Out.append(Chunk.constData(), static_cast<qsizetype>(Buffer.pos));
    if (Buffer.pos == 0 && Last != 0 && In.pos == In.size) break;
  }
  if (Last != 0) throw EImportError("a damaged Anki collection: cut short");
  return Out;
}

}  // namespace

namespace {

// A collection that holds nothing is no collection, whatever its database says.
QList<TSource> ReadCollection(const QByteArray& Database) {
  if (Database.isEmpty()) throw EImportError("no Anki collection in the package: it is empty");
  return ReadAnkiCollection(Database);
}

}  // namespace

QList<TSource> ReadZip(const QByteArray& Bytes) {
  const TZip Zip(Bytes);
  // The newest Anki writes its collection compressed, and beside it an old-style
  // one that only asks the user to update Anki: the newest form wins.
  if (Zip.Has("collection.anki21b")) return ReadCollection(Unzstd(Zip.Read("collection.anki21b")));
  if (Zip.Has("collection.anki21")) return ReadCollection(Zip.Read("collection.anki21"));
  if (Zip.Has("collection.anki2")) return ReadCollection(Zip.Read("collection.anki2"));
  if (Zip.Has("cards.xml")) {
    QString Title;
    if (Zip.Has("METADATA")) {
      static const QRegularExpression Name(QStringLiteral("^card_set_name:(.*)$"),
                                           QRegularExpression::MultilineOption);
      Title = Name.match(QString::fromUtf8(Zip.Read("METADATA"))).captured(1).trimmed();
    }
    return ReadMnemosyneXml(Zip.Read("cards.xml"), Title);
  }
  throw EImportError("a zip archive with neither an Anki collection nor Mnemosyne cards in it");
}
