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

int vcWriteWordsFromLexorToTidlx(std::span<const std::int32_t> words) {
  lexor::RecordWriter w(words.size() * 4);
  for (std::int32_t v : words) w.i32(v);
  return saveUserFile(lexor::resolvePath(kHandOverFile), w.data()) ? 0 : -1;
}

int vcReadWordsFromLexorToTidlx(std::span<std::int32_t> words) {
  QFile f(lexor::resolvePath(kHandOverFile));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // Never more than the caller has room for, whatever the file's size.
  const QByteArray bytes = f.read(std::min<qint64>(static_cast<qint64>(words.size()) * 4, f.size()));
  lexor::RecordReader r(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto v = r.i32(i * 4);
    if (!v) break;
    words[i] = *v;
  }
  return 0;
}

}  // namespace corvex
