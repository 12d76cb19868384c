// Byte transformations of older editions' records into the current layouts.
// Every input is untrusted: only whole values are read, a trailing part is
// dropped.
#include "engine/booklib.h"
#include "engine/convert_layouts.h"
#include "engine/vcapi/vc_side_convert.h"

namespace corvex {

namespace convert {

lexor::Bytes emptyTagFile(std::size_t words) {
  lexor::RecordWriter w((kTagHeaderLongs + words) * 4);
  w.zeros((kTagHeaderLongs + words) * 4);
  return w.take();
}

}  // namespace convert

namespace {

constexpr std::size_t k2001PagHeaderBytes = 400;
constexpr std::size_t k98DayRecordBytes = 6;
constexpr std::size_t kDayRecordBytes = 8;
constexpr int kMaxDegree = 5;

}  // namespace

// The 2000 edition kept the degree in bits 0 to 2 and its own marks in the
// bits above, which the current layout does not know. A 6 or 7 there reads as
// the highest degree, as the current layout reads it.
std::int32_t Convert2000TagValue(std::int32_t old) {
  const int degree = static_cast<int>(static_cast<std::uint32_t>(old) & 7u);
  return degree > kMaxDegree ? kMaxDegree : degree;
}

void vcConvert2000Tag(std::span<std::int32_t> tags) {
  for (std::int32_t& t : tags) t = Convert2000TagValue(t);
}

std::vector<std::uint8_t> convert2000TagBytes(std::span<const std::uint8_t> old) {
  const lexor::RecordReader r(old);
  const std::size_t tags = old.size() > convert::kTagHeaderBytes ? (old.size() - convert::kTagHeaderBytes) / 4 : 0;
  lexor::RecordWriter w((convert::kTagHeaderLongs + tags) * 4);
  w.zeros(convert::kTagHeaderBytes);
  for (std::size_t i = 0; i < tags; ++i) w.i32(Convert2000TagValue(*r.i32(convert::kTagHeaderBytes + i * 4)));
  return w.take();
}

std::vector<std::uint8_t> convert98TagBytes(std::span<const std::uint8_t> old) {
  const lexor::RecordReader r(old);
  const std::size_t n = old.size() / 2;
  lexor::RecordWriter w(n * 4);
  for (std::size_t i = 0; i < n; ++i) w.u32(i < convert::kTagHeaderLongs ? 0u : *r.u16(i * 2));
  return w.take();
}

std::vector<std::uint8_t> convert98PagBytes(std::span<const std::uint8_t> old) {
  const lexor::RecordReader r(old);
  const std::size_t n = old.size() / 2;
  lexor::RecordWriter w(4 + n * 4);
  w.u32(0);
  for (std::size_t i = 1; i < n; ++i) w.u32(*r.u16(i * 2));
  return w.take();
}

std::vector<std::uint8_t> convert98DayBytes(std::span<const std::uint8_t> old) {
  const lexor::RecordReader r(old);
  const std::size_t n = old.size() / k98DayRecordBytes;
  lexor::RecordWriter w(n * kDayRecordBytes);
  for (std::size_t i = 0; i < n; ++i) {
    w.i32(*r.i32(i * k98DayRecordBytes));
    w.i32(*r.i16(i * k98DayRecordBytes + 4));
  }
  return w.take();
}

// Bits 15-14 of a 2001 page word: 11 being learned, 10 learned, 00 not
// learned. 01 never meant a learned page (bit 15 is what marks one), so it
// reads as not learned.
int vc2001GetPageStatus(std::int32_t word) {
  switch ((static_cast<std::uint32_t>(word) >> 14) & 3u) {
    case 3: return 3;
    case 2: return 2;
    default: return 1;
  }
}

int vc2001IsMarkedPage(std::int32_t word) { return static_cast<int>(static_cast<std::uint32_t>(word) & 0x2000u); }

std::vector<std::uint8_t> convert2001PagBytes(std::span<const std::uint8_t> pag, std::span<const std::uint8_t> day,
                                              Convert2001Report* report) {
  Convert2001Report local;
  Convert2001Report& rep = report ? *report : local;
  rep = Convert2001Report{};
  const lexor::RecordReader pr(pag);
  const std::size_t pages = pag.size() > k2001PagHeaderBytes ? (pag.size() - k2001PagHeaderBytes) / 4 : 0;

  std::vector<PageTag> records(pages);
  for (std::size_t p = 0; p < pages; ++p) {
    const std::int32_t w = *pr.i32(k2001PagHeaderBytes + p * 4);
    records[p].bookmark = vc2001IsMarkedPage(w) ? BookmarkSet : BookmarkNotSet;
    records[p].state = static_cast<std::int16_t>(vc2001GetPageStatus(w));
  }

  const lexor::RecordReader dr(day);
  for (std::size_t i = 0; i < day.size() / kDayRecordBytes; ++i) {
    const std::int32_t d = *dr.i32(i * kDayRecordBytes);
    const std::int32_t page = *dr.i32(i * kDayRecordBytes + 4);
    if (page < 0 || static_cast<std::size_t>(page) >= pages) {
      rep.ignoredPages.push_back(page);
      continue;
    }
    records[static_cast<std::size_t>(page)].learnDay = static_cast<std::uint16_t>(d & 0xFFFF);
    ++rep.datesApplied;
  }

  // Trailing record: the stop page of the old edition is not known; 1 as the
  // upgrade has always written it.
  PageTag trailing;
  trailing.state = 1;
  records.push_back(trailing);
  const std::string bytes = booklib::pageTagBytes(records);
  rep.pages = static_cast<int>(pages);
  return {bytes.begin(), bytes.end()};
}

}  // namespace corvex
