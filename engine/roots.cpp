/*
 * Implements the root-library calls over the shared RootsState. A library is either read whole
 * into memory and handed out record by record, or opened as an atomic file that collects records
 * until close. A separate root text file stays open for drawing and listing root texts by offset
 * and length. Opening a library for reading drops an unfinished save, and closing commits a
 * pending one. Creating or clearing copies the shipped master over the user copy.
 */
#include "engine/vcapi/vc_roots.h"
#include "platform/files.h"

#include "common/text.h"
#include "engine/collections_files.h"
#include "engine/roots_writer.h"
#include "engine/state.h"
#include "platform/codepage.h"

#include <QPainter>
#include <algorithm>

namespace corvex {

namespace {

RootsState& st() { return engine().collections.roots; }

QString userCopy(int type) { return coll::pathOf(QString::fromLatin1(rootLibName(type))); }
QString master(int type) {
  return coll::pathOf(QStringLiteral("../bdclib/") + QString::fromLatin1(rootLibName(type)));
}

bool copyMaster(int type) {
  auto bytes = coll::readAll(master(type));
  if (!bytes) return false;
  // The save helper writes a fresh file with normal permissions, so a copy of
  // a read-only master stays writable.
  const QString target = userCopy(type);
  QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
  return coll::replaceFile(target, *bytes);
}

// A library counts as open when it is loaded for reading or a save is pending.
bool rootLibOpen() { return st().lib.has_value() || st().saving != nullptr; }

// Length bytes of the open root text file from offset, cut to what the drawer's
// buffer holds without splitting a double-byte character.
std::string seaText(std::int32_t offset, std::int32_t length, std::size_t room) {
  QFile* f = st().sea.get();
  if (!f || offset < 0 || length <= 0 || !f->seek(offset)) return {};
  const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(length), room);
  QByteArray got = f->read(static_cast<qint64>(want));
  std::string text(got.constData(), static_cast<std::size_t>(got.size()));
  // The text is cut only when the stored length exceeds room, and gbkCutLength picks a length of
  // at most room bytes.
  if (static_cast<std::size_t>(length) > room) text.resize(lexor::gbkCutLength(text, room));
  return text;
}

}  // namespace

// Returns how many master libraries were copied; a failed copy does not stop the others.
int vcCreateRootDatabase() {
  int copied = 0;
  for (int type = 0; type < kRootTypes; ++type)
    if (copyMaster(type)) ++copied;
  return copied;
}

int vcClearRootLib(int type) {
  if (type < 0 || type >= kRootTypes) return 0;
  // 0 on success, -3 when the master cannot be read or the replace fails; an out-of-range type
  // returns 0 and copies nothing.
  return copyMaster(type) ? 0 : -3;
}

int vcOpenRootLib(int type) {
  RootsState& s = st();
  // An out-of-range type only asks: the record count when a library is loaded for reading,
  // otherwise -1.
  if (type < 0 || type >= kRootTypes) return rootLibOpen() && s.lib ? s.count : -1;
  s.saving.reset();  // an unfinished save is dropped; the user copy stays whole
  s.lib.reset();
  s.count = -1;
  auto bytes = coll::readAll(userCopy(type));
  if (!bytes) return -1;
  s.lib = std::move(*bytes);
  s.next = 0;
  // Integer division drops a trailing partial record.
  s.count = static_cast<int>(s.lib->size() / sizeof(RootRecord));
  return s.count;
}

// Hands out records in file order from s.next; both int arguments are ignored. Returns -1 when no
// library is loaded, -2 past the last record.
int vcReadRootLib(int, int, RootRecord& record) {
  RootsState& s = st();
  if (!s.lib) return -1;
  const std::size_t at = s.next * sizeof(RootRecord);
  // The bound check comes before the copy; a count of -1 becomes 0 through max, so nothing is
  // read.
  if (s.next >= static_cast<std::size_t>(std::max(s.count, 0))) return -2;
  std::copy_n(s.lib->begin() + static_cast<std::ptrdiff_t>(at), sizeof(RootRecord), record.begin());
  ++s.next;
  return 0;
}

int vcCloseRootLib() {
  RootsState& s = st();
  s.lib.reset();
  s.count = -1;
  if (!s.saving) return 0;
  // The pending save is moved out before committing, so the state holds no save afterwards even
  // when the commit fails and -3 is returned.
  std::unique_ptr<lexor::AtomicFile> saving = std::move(s.saving);
  return coll::commitLocked(*saving) ? 0 : -3;
}

int vcOpenRootLibForSaving(int type) {
  RootsState& s = st();
  // An out-of-range type only asks: 0 when a library is open in either mode, -1 otherwise.
  if (type < 0 || type >= kRootTypes) return rootLibOpen() ? 0 : -1;
  s.lib.reset();
  s.count = -1;
  s.saving = std::make_unique<lexor::AtomicFile>(userCopy(type));
  if (!s.saving->open()) {
    s.saving.reset();
    return -1;
  }
  return 0;
}

int vcSaveRootTask(int, const RootRecord& record) {
  RootsState& s = st();
  if (!s.saving) return 0;
  // Returns the bytes written, or 0 when no save is open or the write fails.
  return s.saving->write(record.data(), record.size()) ? static_cast<int>(record.size()) : 0;
}

int vcOpenRootSea(int type) {
  RootsState& s = st();
  // Only types 0 to 3 have a text file; an out-of-range type returns 1 when one is open, -1
  // otherwise.
  if (type < 0 || type > 3) return s.sea ? 1 : -1;
  s.sea.reset();
  auto f = std::make_unique<QFile>(
      coll::pathOf(QStringLiteral("../bdclib/") + QString::fromLatin1(rootSeaName(type))));
  if (!lexor::openForReading(*f)) return -1;
  s.sea = std::move(f);
  return 1;
}

void vcCloseRootSea() { st().sea.reset(); }

int vcGetSeaWordNum() {
  if (!st().sea) return -1;
  return static_cast<int>(st().sea->size() / 20);
}

int vcDispRoot(QPainter& painter, std::int32_t offset, std::int32_t length, int n, int width,
               int height) {
  if (!st().sea) return -1;
  // For n = 0 the prefix is "1. ", three bytes, so at most 596 text bytes are read.
  std::string text = std::to_string(n + 1) + ". ";
  // The text, its number and the terminating zero share a 600-byte buffer.
  text += seaText(offset, length, 599 - text.size());
  ktcomm::StrongRtrim(text);
  const QRect box(QPoint(2, 2), QPoint(width - 2 - 1, height - 2 - 1));
  QRect used;
  // Vertical centring applies to single lines only, so a wrapped root text
  // starts at the top of its rectangle.
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lexor::fromGbk(text), &used);
  return used.height();
}

std::string vcAddRootList(std::int32_t learnDate, std::int32_t offset, std::int32_t length) {
  // "#" marks a root with a positive learn date, a blank any other; with up to 598 text bytes the
  // line stays within 599 bytes.
  std::string line = learnDate > 0 ? "#" : " ";
  line += seaText(offset, length, 598);
  return line;
}

}  // namespace corvex
