#pragma once
// Writes a pronunciation sound library: raw sample files w<N>.sd and the
// sorted index sound2003.idx. The data builder and the test fixtures both use it.
#include "engine/soundlib.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexor {
class AtomicFile;
}

namespace corvex {

// Writes the records sorted in the order the index search needs.
bool writeSoundIndex(const QString& path, std::vector<SoundIndexRecord> records);

class SoundLibraryWriter {
 public:
  // indexPath: the index file; sampleFolder: the folder of the w<N>.sd files.
  // A sample file is closed and the next begun once it holds maxFileBytes.
  SoundLibraryWriter(QString indexPath, QString sampleFolder, std::uint32_t maxFileBytes = 16u << 20);
  ~SoundLibraryWriter();

  // Appends a word's samples. False when the word cannot be a key (empty,
  // longer than 39 bytes, a repeat under the folded order) or a write failed.
  bool add(std::string_view word, std::span<const std::uint8_t> samples);
  // Finishes the last sample file and writes the index; false on any failure.
  bool finish();

  int wordCount() const { return static_cast<int>(m_records.size()); }
  int fileCount() const { return m_fileNo + (m_file ? 1 : 0); }

 private:
  bool closeSampleFile();

  QString m_indexPath;
  QString m_sampleFolder;
  std::uint32_t m_maxFileBytes;
  std::unique_ptr<lexor::AtomicFile> m_file;
  std::uint32_t m_fileNo = 0;
  std::uint32_t m_fileBytes = 0;
  bool m_failed = false;
  std::vector<SoundIndexRecord> m_records;
  std::set<std::string> m_keys;
};

}  // namespace corvex
