/*
 * Builds a pronunciation library: add appends each word's samples to the current w<N>.sd file,
 * moving on to the next file number when the size cap would be passed, and keeps the word's
 * offset, count and file number. finish commits the last file and writes all records, sorted with
 * vcStrcmp, as the index. After any failed write m_failed is set, and add and finish refuse from
 * then on.
 */
#include "engine/soundlib_writer.h"

#include "engine/vcapi/vc_base.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace corvex {

bool writeSoundIndex(const QString& path, std::vector<SoundIndexRecord> records) {
  // Stable, so records that compare equal keep their order of addition.
  std::stable_sort(records.begin(), records.end(), [](const SoundIndexRecord& a, const SoundIndexRecord& b) {
    return vcStrcmp(a.word, b.word) < 0;
  });
  std::string bytes;
  bytes.reserve(records.size() * kSoundRecordSize);
  for (const SoundIndexRecord& r : records) bytes += encodeSoundRecord(r);
  // The index's folder is created here; the sample folder is created by add.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  return lexor::saveFile(path, bytes);
}

SoundLibraryWriter::SoundLibraryWriter(QString indexPath, QString sampleFolder, std::uint32_t maxFileBytes)
    : m_indexPath(std::move(indexPath)), m_sampleFolder(std::move(sampleFolder)),
      m_maxFileBytes(std::max<std::uint32_t>(maxFileBytes, 1)) {}

SoundLibraryWriter::~SoundLibraryWriter() = default;

bool SoundLibraryWriter::closeSampleFile() {
  if (!m_file) return true;
  bool ok = m_file->commit();
  m_file.reset();
  // The number advances even when the commit failed, so the next open writes w<N+1>.sd and never
  // reuses a number.
  ++m_fileNo;
  m_fileBytes = 0;
  return ok;
}

bool SoundLibraryWriter::add(std::string_view word, std::span<const std::uint8_t> samples) {
  if (m_failed || word.empty() || word.size() >= static_cast<std::size_t>(kSoundWordField) ||
      word.find('\0') != std::string_view::npos || samples.size() > kMaxWordSamples)
    return false;
  std::string key(word);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
  if (m_keys.count(key)) return false;
  // m_fileBytes > 0 keeps an empty file from being closed: with a 100-byte cap, words of 60 and 50
  // bytes go into two files, while a 150-byte word still goes alone into the open empty file.
  if (m_file && m_fileBytes > 0 && m_fileBytes + samples.size() > m_maxFileBytes && !closeSampleFile()) {
    m_failed = true;
    return false;
  }
  if (!m_file) {
    if (!QDir().mkpath(m_sampleFolder)) {
      m_failed = true;
      return false;
    }
    m_file = std::make_unique<lexor::AtomicFile>(QDir(m_sampleFolder).filePath(QStringLiteral("w%1.sd").arg(m_fileNo)));
    if (!m_file->open()) {
      m_failed = true;
      return false;
    }
  }
  if (!m_file->write(samples)) {
    m_failed = true;
    return false;
  }
  // The offset is the byte count already in this file, so the first word of each file starts at 0.
  m_records.push_back({std::string(word), m_fileBytes, static_cast<std::uint32_t>(samples.size()), m_fileNo});
  m_fileBytes += static_cast<std::uint32_t>(samples.size());
  m_keys.insert(std::move(key));
  return true;
}

bool SoundLibraryWriter::finish() {
  if (m_failed) return false;
  if (!closeSampleFile()) {
    m_failed = true;
    return false;
  }
  return writeSoundIndex(m_indexPath, m_records);
}

}  // namespace corvex
