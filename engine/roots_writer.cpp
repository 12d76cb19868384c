/*
 * Builds root library files in memory and writes them together. makeRootRecord packs two 20-byte
 * text fields and four 32-bit words into the 56-byte record. RootLibraryWriter appends one record
 * per root; for types 0 to 3 it also appends the text to a growing text buffer and stores that
 * text's byte offset and length in the record as decimal strings. save writes the library and, for
 * types 0 to 3, the text file through one replace set.
 */
#include "engine/roots_writer.h"

#include "engine/collections_files.h"
#include "platform/codepage.h"

#include <QDir>
#include <algorithm>

namespace corvex {

std::string rootLibName(int type) {
  static const char* const names[kRootTypes] = {"rvkroot1.mdb", "rvkroot2.mdb", "rvkpref.mdb",
                                                "rvksuf.mdb",   "root.mdb",     "flc.mdb"};
  // An out-of-range type gives an empty name.
  return type >= 0 && type < kRootTypes ? names[type] : std::string();
}

std::string rootSeaName(int type) {
  static const char* const names[4] = {"rvkroot1.sea", "rvkroot2.sea", "rvkpref.sea", "rvksuf.sea"};
  return type >= 0 && type < 4 ? names[type] : std::string();
}

RootRecord makeRootRecord(std::string_view text1, std::string_view text2, std::int32_t firstWord,
                          std::int32_t wordCount, std::int32_t learnDate) {
  lexor::RecordWriter w(56);
  w.fixed(text1, kRootTextField).fixed(text2, kRootTextField);
  w.i32(firstWord).i32(wordCount).i32(0).i32(learnDate);
  RootRecord r{};
  std::copy(w.data().begin(), w.data().end(), r.begin());
  return r;
}

bool RootLibraryWriter::addRootText(std::string_view gbkText, std::int32_t firstWord,
                                    std::int32_t wordCount) {
  if (m_type < 0 || m_type > 3 || gbkText.size() > kRootTextMax) return false;
  // Texts stand one to a line so the file stays readable; the record's length
  // covers the text alone.
  if (!m_sea.empty()) m_sea += "\r\n";
  // The offset is taken after the separator, so it points at the text itself: after a first text
  // of 10 bytes, the second one's offset is 12.
  const std::string offset = std::to_string(m_sea.size());
  const std::string length = std::to_string(gbkText.size());
  m_sea += gbkText;
  const RootRecord r = makeRootRecord(offset, length, firstWord, wordCount);
  m_records.insert(m_records.end(), r.begin(), r.end());
  return true;
}

bool RootLibraryWriter::addRoot(std::string_view root, std::string_view meaning,
                                std::int32_t firstWord, std::int32_t wordCount) {
  // Each field keeps a terminating zero.
  if (m_type < 4 || m_type >= kRootTypes || root.size() >= kRootTextField ||
      meaning.size() >= kRootTextField)
    return false;
  const RootRecord r = makeRootRecord(root, meaning, firstWord, wordCount);
  m_records.insert(m_records.end(), r.begin(), r.end());
  return true;
}

bool RootLibraryWriter::save(const QString& folder) const {
  if (m_type < 0 || m_type >= kRootTypes) return false;
  const QDir dir(folder);
  // Both files go into one set, written by a single commit whose result save returns.
  coll::ReplaceSet set(false);
  set.add(dir.filePath(QString::fromLatin1(rootLibName(m_type))), m_records);
  if (m_type < 4) {
    lexor::Bytes sea(m_sea.begin(), m_sea.end());
    set.add(dir.filePath(QString::fromLatin1(rootSeaName(m_type))), std::move(sea));
  }
  return set.commit();
}

}  // namespace corvex
