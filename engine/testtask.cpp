// Test tasks: .tes files named after their day, hour, book and due hours, and
// test records merged from them.
#include "engine/side_names.h"
#include "engine/vcapi/vc_side_tasks.h"
#include "common/ktcomm.h"
#include "platform/codepage.h"
#include "engine/userfile.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>

namespace corvex {

namespace {

using side::isUserBook;
using side::validBookId;

constexpr int kMaxDueHours = 999;
// No book has a million words: anything larger is not a task file.
constexpr std::uint64_t kMaxTaskBytes = 4u << 20;
constexpr std::size_t kRecordHeaderBytes = kTestRecordHeaderLongs * 4;
constexpr std::size_t kMaxRecordBytes = kRecordHeaderBytes + kMaxTestRecordEntries * 4;
constexpr std::size_t kStampLength = 12;  // day, hour and third number
constexpr std::size_t kTailLength = 7;    // due hours and ".tes"

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int digitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

bool endsWithTes(std::string_view name) {
  return name.size() >= 4 && lexor::gbkToLowerAscii(name.substr(name.size() - 4)) == ".tes";
}

// The fields of a task file name that the listing and the postponing read.
struct TaskStamp {
  int day = 0;
  int hour = 0;
  int dueHours = 0;
};

std::optional<TaskStamp> parseStamp(std::string_view name) {
  if (name.size() < kStampLength + kTailLength || !endsWithTes(name)) return std::nullopt;
  const std::string_view due = name.substr(name.size() - kTailLength, 3);
  if (!allDigits(name.substr(0, kStampLength)) || !allDigits(due)) return std::nullopt;
  return TaskStamp{digitsValue(name.substr(0, 8)), digitsValue(name.substr(8, 2)), digitsValue(due)};
}

// Hours from the task's day and hour to today and hour.
std::int64_t hoursSince(const TaskStamp& t, int today, int hour) {
  return (static_cast<std::int64_t>(today) - t.day) * 24 + hour - t.hour;
}

std::string format05(std::int64_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%05lld", static_cast<long long>(n));
  return buf;
}

}  // namespace

std::string testTaskFileName(std::string_view bookId, std::string_view title, int day, int hour,
                             int third, int dueHours) {
  if (day < 0 || day > 99999999 || hour < 0 || hour > 23 || third < 0 || third > 99 || dueHours < 0 ||
      dueHours > kMaxDueHours || !validBookId(bookId))
    return {};
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%08d%02d%02d", day, hour, third);
  std::string name = stamp;
  name += bookId;
  if (!isUserBook(bookId)) {
    const lexor::NameCheck c = lexor::validateName(lexor::fromGbk(title));
    if (!c.ok) return {};
    name += '-';
    name += lexor::toGbk(c.name);
  }
  char due[8];
  std::snprintf(due, sizeof due, "%03d", dueHours);
  name += due;
  name += ".tes";
  return name;
}

int vcWriteTestTask(std::string_view bookId, std::string_view title, int day, int hour, int third,
                    std::span<const std::int32_t> positions) {
  const std::string name = testTaskFileName(bookId, title, day, hour, third, kTestTaskDueHours);
  if (name.empty()) return -1;
  lexor::RecordWriter w(positions.size() * 4);
  for (std::int32_t v : positions) w.i32(v);
  return saveUserFile(lexor::resolveGbkPath(name), w.data()) ? 0 : -1;
}

int vcReadTestTask(std::string_view path, std::vector<std::int32_t>& buffer) {
  const lexor::ReadResult f = lexor::readFile(lexor::resolveGbkPath(path), kMaxTaskBytes);
  if (f.error == lexor::ReadError::CannotOpen) return -1;
  if (!f) return -2;
  lexor::RecordReader r(f.data);
  const std::size_t n = f.data.size() / 4;
  buffer.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) buffer[i] = *r.i32(i * 4);
  return static_cast<int>(n);
}

int vcAppendTestTask(std::string_view path, std::span<const std::int32_t> positions) {
  const QString file = lexor::resolveGbkPath(path);
  const std::size_t fresh = std::min<std::size_t>(positions.size(), kMaxTestRecordEntries);
  // Read, merged and written back under one hold of the folder's lock.
  const lexor::FolderLock lock(QFileInfo(file).absolutePath());
  if (!lock.locked()) return -3;

  if (lexor::fileSize(file) < 0) {
    lexor::RecordWriter w(kRecordHeaderBytes + fresh * 4);
    w.zeros(kRecordHeaderBytes);
    for (std::size_t i = 0; i < fresh; ++i) w.i32(positions[i]);
    return saveUserFile(file, w.data()) ? 0 : -1;
  }

  const lexor::ReadResult f = lexor::readFile(file, kMaxRecordBytes);
  if (f.error == lexor::ReadError::CannotOpen) return -1;
  if (!f || f.data.size() < kRecordHeaderBytes) return -2;

  // Keep the first old entries that leave room for all new ones (none when
  // 300 or more come), so that at most 300 are merged.
  const std::size_t onFile = (f.data.size() - kRecordHeaderBytes) / 4;
  const std::size_t keep = std::min(onFile, kMaxTestRecordEntries - fresh);
  std::vector<std::uint32_t> merged;
  merged.reserve(keep + fresh);
  lexor::RecordReader r(f.data);
  for (std::size_t i = 0; i < keep; ++i) merged.push_back(*r.u32(kRecordHeaderBytes + i * 4));
  for (std::size_t i = 0; i < fresh; ++i) merged.push_back(static_cast<std::uint32_t>(positions[i]));
  ktcomm::vcSortUINT(merged);
  const int n = merged.empty() ? 0 : ktcomm::vcRemoveSameUINT(merged);

  lexor::RecordWriter w(kRecordHeaderBytes + static_cast<std::size_t>(n) * 4);
  w.bytes(std::span<const std::uint8_t>(f.data.data(), kRecordHeaderBytes));
  for (int i = 0; i < n; ++i) w.u32(merged[static_cast<std::size_t>(i)]);
  return saveUserFile(file, w.data()) ? n : -3;
}

int vcFindOldTestResult(int today, int all, std::string_view bookId, std::vector<std::string>& list) {
  if (!validBookId(bookId)) return 0;
  const QString pattern = QStringLiteral("????????????") + lexor::fromGbk(bookId) + QStringLiteral("*.tes");
  const int hour = lexor::clock().hour();
  const std::string id = lexor::gbkToLowerAscii(bookId);
  std::int64_t total = 0;
  for (const QString& found : lexor::findEntries(pattern, lexor::EntryKind::Files)) {
    const std::string name = lexor::toGbk(found);
    const std::optional<TaskStamp> stamp = parseStamp(name);
    if (!stamp) continue;
    // The id must stand whole: a longer id with the same beginning is another book.
    if (lexor::gbkToLowerAscii(name.substr(kStampLength, id.size())) != id) continue;
    const std::size_t after = kStampLength + id.size();
    if (isUserBook(bookId) ? name.size() != after + kTailLength : name.size() <= after || name[after] != '-')
      continue;
    if (!all && hoursSince(*stamp, today, hour) - stamp->dueHours < 0) continue;
    const std::int64_t size = lexor::fileSize(found);
    if (size < 0) continue;
    list.push_back(format05(size / 4) + "+" + name);
    total += size / 4;
  }
  return static_cast<int>(std::min<std::int64_t>(total, INT_MAX));
}

int vcDelayTestRecord(int today, int hour, std::string_view entry, int extra) {
  const std::size_t plus = entry.find('+');
  if (plus == std::string_view::npos) return -1;
  const std::string_view name = entry.substr(plus + 1);
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return -1;
  const std::optional<TaskStamp> stamp = parseStamp(name);
  if (!stamp) return -1;

  // A clock set back or a negative extra makes the task due at once; it can
  // never wait longer than three digits allow.
  const std::int64_t due = std::clamp<std::int64_t>(hoursSince(*stamp, today, hour) + extra, 0, kMaxDueHours);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(due));
  std::string renamed(name);
  renamed.replace(renamed.size() - kTailLength, 3, digits);

  const QString from = lexor::resolveGbkPath(name);
  if (lexor::fileSize(from) < 0) return -1;
  if (renamed == name) return 0;
  const QString to = QFileInfo(from).dir().filePath(lexor::fromGbk(renamed));
  if (lexor::pathExists(to)) return -1;  // never replace another task
  return QFile::rename(from, to) ? 0 : -1;
}

}  // namespace corvex
