// Review schedule of a page and the older date files.
#include "engine/booklib.h"
#include "engine/state.h"
#include "engine/userfile.h"
#include "engine/vcapi/vc_base.h"

#include "platform/files.h"
#include "platform/records.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace corvex {
namespace {

// The review plan of a learned page: plan[i] = learn day + interval i, every
// review still to do moved by how late (or early) the last one was done.
struct Plan {
  // Planned day of each of the seven reviews; the entries from done onwards carry the delay.
  std::array<std::int64_t, 7> day{};
  int done = 0;               // reviews done, taken into 0 to 7
  // Actual day of the last done review minus its planned day; 0 when none is done.
  std::int64_t delay = 0;
  // Learn day plus interval for every review, with no delay applied.
  std::array<std::int64_t, 7> undelayed{};
};

// A learn day of 0xFFFF marks a page never learned.
bool learned(const PageTag& page) { return page.learnDay != 0xFFFF; }

Plan makePlan(const PageTag& page, const ReviewIntervals& intervals) {
  Plan p;
  p.done = std::min<int>(page.reviews, 7);
  // Learn day 100 with intervals starting 0, 1, 2, 4 gives days 100, 101, 102, 104; 64-bit sums
  // keep the addition from overflowing.
  for (std::size_t i = 0; i < 7; ++i) p.undelayed[i] = p.day[i] = std::int64_t{page.learnDay} + intervals[i];
  // With two reviews done, the second on day 104 against a plan of 101, the delay is 3 and reviews
  // three to seven move three days later.
  if (p.done > 0) p.delay = std::int64_t{page.reviewDays[static_cast<std::size_t>(p.done - 1)]} - p.day[static_cast<std::size_t>(p.done - 1)];
  for (int i = p.done; i < 7; ++i) p.day[static_cast<std::size_t>(i)] += p.delay;
  return p;
}

std::int32_t toLong(std::int64_t v) {
  // Plan days are clamped into the 32-bit range before they are handed out.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void fill(std::array<std::int32_t, 7>& out, const Plan& p) {
  for (std::size_t i = 0; i < 7; ++i) out[i] = toLong(p.day[i]);
}

}  // namespace

int vcRecommendDays(const PageTag& page, const ReviewIntervals& intervals, std::array<std::int32_t, 7>& out) {
  if (!learned(page)) return 0;
  const Plan p = makePlan(page, intervals);
  fill(out, p);
  // out first holds the whole plan; its first 7 - done entries are then overwritten with the
  // reviews still to do. With done 2, out[0..4] become day[2..6] and 5 is returned.
  for (int j = 0; j < 7 - p.done; ++j) out[static_cast<std::size_t>(j)] = toLong(p.day[static_cast<std::size_t>(p.done + j)]);
  return 7 - p.done;
}

int vcRecommendDaysForTidelex(const PageTag& page, const ReviewIntervals& intervals,
                              std::array<std::int32_t, 7>& out, int today) {
  if (!learned(page)) return 0;
  const Plan p = makePlan(page, intervals);
  fill(out, p);
  if (p.done == 0) return 7;
  // Entries before done hold their undelayed plan, so adding the delay gives the day the last
  // review was actually done.
  const std::int64_t lastDone = p.day[static_cast<std::size_t>(p.done - 1)] + p.delay;
  out[static_cast<std::size_t>(p.done - 1)] = toLong(lastDone);
  int n = 0;
  // When the last review was done today it is listed first, so a page reviewed today still shows
  // today.
  if (today == lastDone) out[static_cast<std::size_t>(n++)] = toLong(lastDone);
  for (int i = p.done; i < 7; ++i) out[static_cast<std::size_t>(n++)] = toLong(p.day[static_cast<std::size_t>(i)]);
  return n;
}

int vcIsDefaultDaysInTidelex(const PageTag& page, const ReviewIntervals& intervals, int today) {
  if (!learned(page)) return 0;
  const Plan p = makePlan(page, intervals);
  // This compares today with the undelayed plan day of the last done review, not with the day it
  // was done.
  if (p.done > 0 && today == p.undelayed[static_cast<std::size_t>(p.done - 1)]) return 1;
  // Otherwise the page is accepted on or after its next delayed plan day; with all seven done only
  // the test above can accept it.
  if (p.done < 7) return today >= p.day[static_cast<std::size_t>(p.done)] ? 1 : 0;
  return 0;
}

void vcReviewPage(PageTag& page, int today, const ReviewIntervals& intervals) {
  if (!learned(page)) return;
  // After seven reviews the days shift left, the oldest drops out, today goes last and the count
  // stays at 7.
  if (page.reviews >= 7) {
    std::copy(page.reviewDays.begin() + 1, page.reviewDays.end(), page.reviewDays.begin());
    page.reviewDays[6] = static_cast<std::uint16_t>(today & 0xFFFF);
    return;
  }
  const Plan p = makePlan(page, intervals);
  // A review before its planned day records nothing; a recorded day keeps only its low 16 bits.
  if (today >= p.day[static_cast<std::size_t>(p.done)]) {
    page.reviewDays[static_cast<std::size_t>(p.done)] = static_cast<std::uint16_t>(today & 0xFFFF);
    ++page.reviews;
  }
}

// ---- date files -------------------------------------------------------------------
namespace {
constexpr std::size_t kDateRecordBytes = 8;

std::vector<DateRecord> dateRecords(std::span<const std::uint8_t> data) {
  lexor::RecordReader in(data);
  // Bytes short of a whole 8-byte record at the end are ignored.
  std::vector<DateRecord> out(data.size() / kDateRecordBytes);
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = {*in.i32(8 * k), *in.i32(8 * k + 4)};
  return out;
}
}  // namespace

int vcGetDateFileDays(std::string_view book) {
  std::int64_t len = lexor::fileSize(booklib::userFilePath(book, ".day"));
  if (len < 0) return -1;
  // The file length divided by the 8-byte record size, capped at the int maximum; -1 when fileSize
  // returns a negative value.
  return static_cast<int>(std::min<std::int64_t>(len / 8, std::numeric_limits<int>::max()));
}

int vcOpenDateFileForWrite(std::string_view book) {
  BaseState& s = engine().base;
  // Any date file already open is closed first, so at most one is held.
  vcCloseDateFile();
  auto f = std::make_unique<QFile>(booklib::userFilePath(book, ".day"));
  if (!f->open(QIODevice::ReadWrite)) return -1;
  s.m_dateFile = std::move(f);
  return 0;
}

int vcAppendDateFile(const DateRecord& record) {
  BaseState& s = engine().base;
  if (!s.m_dateFile) return -3;
  lexor::RecordWriter out(kDateRecordBytes);
  out.i32(record.day).i32(record.page);
  const auto& b = out.data();
  // Each record goes to the current end of the file and is flushed at once. On any failure the
  // file is closed, so later appends return -3 until it is reopened.
  bool ok = s.m_dateFile->seek(s.m_dateFile->size()) &&
            s.m_dateFile->write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size())) ==
                static_cast<qint64>(b.size()) &&
            s.m_dateFile->flush();
  if (!ok) {
    vcCloseDateFile();
    return -3;
  }
  return 0;
}

void vcCloseDateFile() { engine().base.m_dateFile.reset(); }

int vcReadDateFile(std::string_view book, std::vector<DateRecord>& records) {
  lexor::ReadResult r = lexor::readFile(booklib::userFilePath(book, ".day"), kMaxRecordFileBytes);
  // -1 when the file cannot be opened, -2 for any other read failure.
  if (r.error == lexor::ReadError::CannotOpen) return -1;
  if (!r) return -2;
  records = dateRecords(r.data);
  return 0;
}

void vcReadPageDate(std::string_view book, std::span<std::int32_t> days) {
  // Every entry starts at -1; a later record for the same page overwrites an earlier one, and
  // pages outside the span are skipped.
  std::fill(days.begin(), days.end(), -1);
  lexor::ReadResult r = lexor::readFile(booklib::userFilePath(book, ".day"), kMaxRecordFileBytes);
  if (!r) return;
  for (const DateRecord& d : dateRecords(r.data))
    if (d.page >= 0 && static_cast<std::size_t>(d.page) < days.size()) days[static_cast<std::size_t>(d.page)] = d.day;
}

}  // namespace corvex
