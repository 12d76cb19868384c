// Word hand-over from the main program to the flasher: tdtask.dat.
#include "engine/vcapi/vc_side_tasks.h"
#include "engine/userfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <QFile>
#include <algorithm>

namespace corvex {

namespace {
const QString kHandOverFile = QStringLiteral("tdtask.dat");
}

// Each word is written as one 4-byte record, in the given order; returns -1 when the save fails.
int vcWriteWordsFromLexorToTidlx(std::span<const std::int32_t> words) {
  lexor::RecordWriter w(words.size() * 4);
  for (std::int32_t v : words) w.i32(v);
  return saveUserFile(lexor::resolvePath(kHandOverFile), w.data()) ? 0 : -1;
}

// Slots past the end of a short file keep what the caller put there, and 0 is still returned.
int vcReadWordsFromLexorToTidlx(std::span<std::int32_t> words) {
  // Never more than the caller has room for, whatever the file's size.
  const lexor::ReadResult f = lexor::readFileStart(lexor::resolvePath(kHandOverFile), words.size() * 4);
  if (!f) return -1;
  lexor::RecordReader r(f.data);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto v = r.i32(i * 4);
    if (!v) break;
    words[i] = *v;
  }
  return 0;
}

// At most min(maxCount, kMaxRecordFileBytes / 4) words are read, and trailing bytes short of a
// word are dropped: 10 bytes give 2 words. Returns -1 below one whole word.
int vcReadWordsFromLexorToTidlx(std::vector<std::int32_t>& words, std::size_t maxCount) {
  words.clear();
  const std::uint64_t room = std::min<std::uint64_t>(maxCount, kMaxRecordFileBytes / 4);
  const lexor::ReadResult f = lexor::readFileStart(lexor::resolvePath(kHandOverFile), room * 4);
  if (!f || f.data.size() < 4) return -1;
  lexor::RecordReader r(f.data);
  words.resize(f.data.size() / 4);
  // Every offset i * 4 lies within the data here, so each read yields a value.
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = *r.i32(i * 4);
  return static_cast<int>(words.size());
}

}  // namespace corvex
