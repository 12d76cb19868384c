#pragma once
// Byte builders and folder snapshots for the record conversion tests. The
// expected files are written out here value by value, independently of the
// converters.
#include "platform/records.h"

#include <QDir>
#include <QFile>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace corvex::test {

inline std::string u16s(std::initializer_list<std::uint16_t> values) {
  lexor::RecordWriter w;
  for (std::uint16_t v : values) w.u16(v);
  return {w.data().begin(), w.data().end()};
}

inline std::string u32s(const std::vector<std::uint32_t>& values) {
  lexor::RecordWriter w;
  for (std::uint32_t v : values) w.u32(v);
  return {w.data().begin(), w.data().end()};
}

// A current tag file: 100 zero header values, then the tags.
inline std::string tagFile(const std::vector<std::uint32_t>& tags) { return std::string(400, '\0') + u32s(tags); }

// A 2000 tag file: a header of its own, then the tags.
inline std::string tag2000(const std::vector<std::uint32_t>& tags) { return std::string(400, '\x11') + u32s(tags); }

// A 2001 page file: 400-byte header, one 32-bit word per page.
inline std::string pag2001(const std::vector<std::uint32_t>& words) { return std::string(400, '\x22') + u32s(words); }

// One 24-byte page record: reviews 0, learn day, bookmark, state, 0, 0.
inline std::string page(std::uint16_t learnDay, std::uint16_t bookmark, std::uint16_t state) {
  return u16s({0, 0, 0, 0, 0, 0, 0, learnDay, bookmark, state, 0, 0});
}
inline const std::string kTrailing = page(0xFFFF, 6, 1);

// Date file records { day, page }.
inline std::string days(std::initializer_list<std::pair<std::int32_t, std::int32_t>> records) {
  lexor::RecordWriter w;
  for (const auto& [d, p] : records) w.i32(d).i32(p);
  return {w.data().begin(), w.data().end()};
}

using Folder = std::map<QString, std::string>;

inline void writeFolder(const QString& dir, const Folder& files) {
  QDir().mkpath(dir);
  for (const auto& [name, bytes] : files) {
    QFile f(QDir(dir).filePath(name));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
}

// Every entry of a folder: files with their bytes, folders as "<dir>". Dot
// files (the folder's lock file) are left out.
inline Folder snapshot(const QString& dir) {
  Folder out;
  const QDir d(dir);
  for (const QFileInfo& fi : d.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    if (fi.isDir()) {
      out[fi.fileName()] = "<dir>";
      continue;
    }
    QFile f(fi.filePath());
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    out[fi.fileName()] = std::string(b.constData(), static_cast<std::size_t>(b.size()));
  }
  return out;
}

// Names of the entries whose bytes differ, for readable failures.
inline std::string folderDiff(const Folder& got, const Folder& want) {
  std::string out;
  for (const auto& [name, bytes] : want) {
    auto it = got.find(name);
    if (it == got.end()) out += " missing:" + name.toStdString();
    else if (it->second != bytes) out += " differs:" + name.toStdString();
  }
  for (const auto& [name, bytes] : got)
    if (!want.count(name)) out += " extra:" + name.toStdString();
  return out;
}

}  // namespace corvex::test
