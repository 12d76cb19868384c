#include "engine/soundlib.h"

#include "engine/state.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace corvex {

std::string encodeSoundRecord(const SoundIndexRecord& rec) {
  lexor::RecordWriter w(kSoundRecordSize);
  w.fixed(rec.word, kSoundWordField).u32(rec.offset).u32(rec.count).u32(rec.fileNo);
  const lexor::Bytes& b = w.data();
  return {b.begin(), b.end()};
}

std::optional<SoundIndexRecord> decodeSoundRecord(std::string_view bytes) {
  lexor::RecordReader r(bytes.data(), bytes.size());
  if (r.size() < static_cast<std::size_t>(kSoundRecordSize)) return std::nullopt;
  SoundIndexRecord rec;
  rec.word = *r.cstr(0, kSoundWordField);
  rec.offset = *r.u32(40);
  rec.count = *r.u32(44);
  rec.fileNo = *r.u32(48);
  return rec;
}

int compareFolded(std::string_view a, std::string_view b) {
  auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int x = fold(static_cast<unsigned char>(a[i]));
    int y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::int64_t findSortedRecord(QFile* file, std::string_view key, int recordSize, int keyLength) {
  if (!file || !file->isOpen() || recordSize <= 0 || keyLength <= 0 || keyLength > recordSize) return -1;
  if (key.size() > static_cast<std::size_t>(keyLength)) key = key.substr(0, static_cast<std::size_t>(keyLength - 1));
  const std::int64_t R = recordSize;
  std::int64_t ahead = file->size();  // bytes from the current record on
  std::int64_t behind = 0;            // bytes before it
  std::int64_t pos = 0;
  std::string rec(static_cast<std::size_t>(keyLength - 1), '\0');
  for (;;) {
    if (!file->seek(pos) || file->read(rec.data(), keyLength - 1) != keyLength - 1) return -1;
    std::string_view recKey(rec.data(), std::min(rec.size(), rec.find('\0')));
    const int c = compareFolded(key, recKey);
    if (c == 0) return pos;
    std::int64_t step;
    if (c > 0) {
      step = R * ((ahead / R) / 2);
      pos += step;
      behind = step;
      ahead -= step;
    } else {
      step = R * ((behind / R) / 2);
      pos -= step;
      behind -= step;
      ahead = step;
    }
    if (step == 0) return -1;
  }
}

std::optional<SoundIndexRecord> lookUpSound(std::string_view word) {
  QFile* index = engine().sound.soundIndexFile.get();
  const std::int64_t pos = findSortedRecord(index, word, kSoundRecordSize, kSoundWordField);
  if (pos < 0 || !index->seek(pos)) return std::nullopt;
  QByteArray bytes = index->read(kSoundRecordSize);
  return decodeSoundRecord(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString sampleFilePath(std::uint32_t fileNo) {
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
  if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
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
  if (rec->count > kMaxWordSamples) {
    out.error = SampleError::TooLarge;
    return out;
  }
  out.samples.resize(rec->count);
  if (file.read(reinterpret_cast<char*>(out.samples.data()), rec->count) != static_cast<qint64>(rec->count)) {
    out.samples.clear();
    out.error = SampleError::ShortRead;
  }
  return out;
}

}  // namespace corvex
