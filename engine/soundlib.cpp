/*
 * Reads the pronunciation library: records are packed and unpacked in the fixed 52-byte index
 * layout, lookUpSound finds a word's record through the index handle that vcOpenPron keeps, and
 * sampleFilePath picks the disc copy of a sample file before the local one. readWordSamples chains
 * these to fetch a word's bytes in one read, naming the failed step through SampleError.
 */
#include "engine/soundlib.h"
#include "platform/files.h"

#include "engine/booklib.h"
#include "engine/state.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <QDir>
#include <QFile>

namespace corvex {

std::string encodeSoundRecord(const SoundIndexRecord& rec) {
  lexor::RecordWriter w(kSoundRecordSize);
  // Fields go in the order the decoder reads them: the word in the first 40 bytes, then offset at
  // 40, count at 44 and file number at 48, filling all 52 bytes.
  w.fixed(rec.word, kSoundWordField).u32(rec.offset).u32(rec.count).u32(rec.fileNo);
  const lexor::Bytes& b = w.data();
  return {b.begin(), b.end()};
}

std::optional<SoundIndexRecord> decodeSoundRecord(std::string_view bytes) {
  lexor::RecordReader r(bytes.data(), bytes.size());
  // The fields below are dereferenced unchecked, so a short input, such as a partial read at the
  // index's end, must give no record here.
  if (r.size() < static_cast<std::size_t>(kSoundRecordSize)) return std::nullopt;
  SoundIndexRecord rec;
  rec.word = *r.cstr(0, kSoundWordField);
  rec.offset = *r.u32(40);
  rec.count = *r.u32(44);
  rec.fileNo = *r.u32(48);
  return rec;
}

std::optional<SoundIndexRecord> lookUpSound(std::string_view word) {
  QFile* index = engine().sound.soundIndexFile.get();
  if (!index) return std::nullopt;
  const std::int64_t pos = booklib::findRecordInSortedFile(*index, word, kSoundRecordSize, kSoundWordField);
  // A negative position means the word is not in the index; a failed seek is treated the same way.
  if (pos < 0 || !index->seek(pos)) return std::nullopt;
  QByteArray bytes = index->read(kSoundRecordSize);
  return decodeSoundRecord(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString sampleFilePath(std::uint32_t fileNo) {
  // File number 3 gives wdpron2/w3.sd, first looked for under the disc folder found by
  // vcIfSoundFileReady.
  const QString name = QStringLiteral("wdpron2/w%1.sd").arg(fileNo);
  const QString& drive = engine().sound.soundDrive;
  if (!drive.isEmpty()) {
    QString onDisc = lexor::resolvePath(QDir(drive).filePath(name));
    if (QFile::exists(onDisc)) return onDisc;
  }
  QString beside = lexor::resolvePath(QDir(lexor::programFolder()).filePath(name));
  if (QFile::exists(beside)) return beside;
  return {};
}

WordSamples readWordSamples(std::string_view word) {
  WordSamples out;
  auto rec = lookUpSound(word);
  if (!rec) {
    out.error = SampleError::NotInIndex;
    return out;
  }
  QFile file(sampleFilePath(rec->fileNo));
  if (!lexor::openForReading(file)) {
    out.error = SampleError::NoSampleFile;
    return out;
  }
  // A record that points past the end of its file gives a short read; check
  // before allocating so a broken index cannot ask for a huge block.
  if (static_cast<std::uint64_t>(rec->offset) + rec->count > static_cast<std::uint64_t>(file.size()) ||
      !file.seek(rec->offset)) {
    out.error = SampleError::ShortRead;
    return out;
  }
  // Checked after the bounds test, so a record lying within its file but claiming more than 8 MiB
  // is refused as TooLarge instead of being read.
  if (rec->count > kMaxWordSamples) {
    out.error = SampleError::TooLarge;
    return out;
  }
  out.samples.resize(rec->count);
  if (file.read(reinterpret_cast<char*>(out.samples.data()), rec->count) != static_cast<qint64>(rec->count)) {
    // A partial read leaves no samples, so a caller never plays truncated data.
    out.samples.clear();
    out.error = SampleError::ShortRead;
  }
  return out;
}

}  // namespace corvex
