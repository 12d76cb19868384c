#include "common/dictionary.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ktcomm {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

const std::array<std::string, kDictSectionCount>& headings() {
  static const std::array<std::string, kDictSectionCount> h = [] {
    const char16_t* names[kDictSectionCount] = {u"词义", u"英释", u"例句", u"短语",
                                                u"变化", u"词根", u"相关词"};
    std::array<std::string, kDictSectionCount> out;
    for (int i = 0; i < kDictSectionCount; ++i)
      out[i] = lexor::toGbk(QStringLiteral("<<<") + QString::fromUtf16(names[i]) + QStringLiteral(">>>"));
    return out;
  }();
  return h;
}

int headingSection(std::string_view line) {
  for (int i = 0; i < kDictSectionCount; ++i)
    if (line == headings()[i]) return i;
  return -1;
}

// The text a caller hands in: up to a zero byte, without blanks around it.
std::string_view queryText(std::string_view text) {
  if (auto z = text.find('\0'); z != std::string_view::npos) text = text.substr(0, z);
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Where a record's entry lies in the library; nothing when it is empty, too
// long or not inside the library.
std::optional<std::pair<std::uint64_t, std::size_t>> entryBounds(const std::uint8_t* rec, std::uint64_t libSize) {
  const std::uint64_t off = lexor::getU32(rec + dictfile::kOffsetAt);
  const std::uint64_t len = lexor::getU32(rec + dictfile::kLengthAt);
  if (len == 0 || len > kDictEntryBytes || off + len > libSize) return std::nullopt;
  return std::pair{off, static_cast<std::size_t>(len)};
}

std::string_view recordKey(const std::uint8_t* rec) {
  const char* p = reinterpret_cast<const char*>(rec);
  return std::string_view(p, strnlen(p, dictfile::kKeyField));
}

// Walks a GBK text byte by byte giving each byte with ASCII letters lowered,
// never the second byte of a double-byte character: gbkToLowerAscii without
// building the string.
struct FoldedBytes {
  const unsigned char* p;
  std::size_t n;
  std::size_t i = 0;
  bool trail = false;
  explicit FoldedBytes(std::string_view s) : p(reinterpret_cast<const unsigned char*>(s.data())), n(s.size()) {}
  unsigned next() {
    unsigned c = p[i];
    if (trail) {
      trail = false;
    } else if (lexor::isGbkLeadByte(static_cast<unsigned char>(c))) {
      trail = i + 1 < n && lexor::isGbkTrailByte(p[i + 1]);
    } else if (c - 'A' < 26u) {
      c += 'a' - 'A';
    }
    ++i;
    return c;
  }
};

// The order of gbkToLowerAscii(a) against gbkToLowerAscii(b), bytes
// unsigned, of a record's zero-padded key field against text, reading
// the field once: no strnlen pass over the record first.
int foldedCompareKeyField(const std::uint8_t* field, std::string_view text) {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t nt = text.size();
  bool trailK = false, trailT = false;
  for (std::size_t i = 0;; ++i) {
    unsigned k = i < dictfile::kKeyField ? field[i] : 0u;
    if (k == 0) return i < nt ? -1 : 0;
    if (i == nt) return 1;
    unsigned c = t[i];
    if (trailK) {
      trailK = false;
    } else if (lexor::isGbkLeadByte(static_cast<unsigned char>(k))) {
      trailK = i + 1 < dictfile::kKeyField && lexor::isGbkTrailByte(field[i + 1]);
    } else if (k - 'A' < 26u) {
      k += 'a' - 'A';
    }
    if (trailT) {
      trailT = false;
    } else if (lexor::isGbkLeadByte(static_cast<unsigned char>(c))) {
      trailT = i + 1 < nt && lexor::isGbkTrailByte(t[i + 1]);
    } else if (c - 'A' < 26u) {
      c += 'a' - 'A';
    }
    if (k != c) return k < c ? -1 : 1;
  }
}

// The order of gbkToLowerAscii(a) against gbkToLowerAscii(b), bytes
// unsigned, without allocating, for texts that are equal before `at`.
// `trail`: the byte at `at` follows a lead byte, so it is never lowered
// (when it is no valid trail byte it is no letter either).
int foldedCompareFrom(std::string_view a, std::string_view b, std::size_t at, bool trail) {
  FoldedBytes x(a), y(b);
  x.i = y.i = at;
  x.trail = y.trail = trail;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = at; k < n; ++k) {
    const unsigned ca = x.next(), cb = y.next();
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Whole-buffer positioned read; false on error or a short file.
bool preadAll(int fd, char* out, std::size_t length, std::uint64_t offset) {
  return lexor::readAt(fd, out, length, offset) == length;
}

// The phonetics line: "[codes]" with codes the records can carry as they are
// (printable ASCII, none of the record's own separators).
std::optional<std::string_view> phoneticCodes(std::string_view line) {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']' || line.size() - 2 > kDictPronBytes)
    return std::nullopt;
  const std::string_view codes = line.substr(1, line.size() - 2);
  for (unsigned char c : codes)
    if (c < 0x20 || c > 0x7E || std::string_view("[]$~*").find(static_cast<char>(c)) != std::string_view::npos)
      return std::nullopt;
  return codes;
}

}  // namespace

std::string_view dictSectionHeading(int section) {
  if (section < 0 || section >= kDictSectionCount) return {};
  return headings()[section];
}

std::string formatDictEntry(const DictEntry& entry) {
  std::string out;
  out.append(entry.headword).append(kLineEnd);
  out.append("[").append(entry.phonetics).append("]").append(kLineEnd);
  for (int s = 0; s < kDictSectionCount; ++s) {
    if (entry.sections[s].empty()) continue;
    out.append(headings()[s]).append(kLineEnd);
    for (const auto& line : entry.sections[s]) out.append(line).append(kLineEnd);
  }
  return out;
}

std::optional<DictEntry> parseDictEntry(std::string_view text) {
  if (text.size() < kLineEnd.size() || !text.ends_with(kLineEnd)) return std::nullopt;
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find(kLineEnd, at);
    const std::string_view line = text.substr(at, end - at);
    // A stray CR, LF or zero inside a line means the entry is damaged.
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return std::nullopt;
    lines.push_back(line);
    at = end + kLineEnd.size();
  }
  if (lines.size() < 2 || lines[0].empty()) return std::nullopt;
  const auto codes = phoneticCodes(lines[1]);
  if (!codes) return std::nullopt;
  DictEntry entry;
  entry.headword = std::string(lines[0]);
  entry.phonetics = std::string(*codes);
  int current = -1;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const int s = headingSection(lines[i]);
    if (s >= 0) {
      // Sections come once each, in ascending order, and never empty.
      if (s <= current || (current >= 0 && entry.sections[current].empty())) return std::nullopt;
      current = s;
      continue;
    }
    if (current < 0) return std::nullopt;
    entry.sections[current].emplace_back(lines[i]);
  }
  if (current >= 0 && entry.sections[current].empty()) return std::nullopt;
  return entry;
}

std::string dictDetailText(const DictEntry& entry, std::span<const int> sections) {
  std::string out;
  for (int s : sections) {
    if (s < 0 || s >= kDictSectionCount || entry.sections[s].empty()) continue;
    out.append(headings()[s]).append(kLineEnd);
    for (const auto& line : entry.sections[s]) out.append(line).append(kLineEnd);
  }
  return out;
}

// ---------------------------------------------------------------------------

DictObject::DictObject() : DictObject(DictKind::Word) {}
DictObject::DictObject(DictKind kind) : m_kind(kind) {}
// The mapping and the library's descriptor go with the object.
DictObject::~DictObject() { close(); }

void DictObject::init(std::string_view idxPath, std::string_view libPath) {
  close();
  m_idxPath = lexor::fromGbk(queryText(idxPath));
  m_libPath = lexor::fromGbk(queryText(libPath));
}

bool DictObject::isOpen() const { return m_libFd >= 0; }
int DictObject::entryCount() const { return isOpen() ? static_cast<int>(m_count) : 0; }

void DictObject::close() {
  if (m_map) ::munmap(const_cast<std::uint8_t*>(m_map), m_mapBytes);
  if (m_libFd >= 0) ::close(m_libFd);
  m_map = nullptr;
  m_mapBytes = 0;
  m_libFd = -1;
  m_count = 0;
  m_libSize = 0;
  m_lastHit = 0;
  m_ahead.clear();
  m_aheadAt = 0;
  m_lastHead = kNoRead;
  m_entry.reset();
  m_counts.fill(0);
  m_text.clear();
}

namespace dictfile {
bool keyFollows(std::string_view previous, std::string_view key) {
  // Neighbours in an index share most of their start: compare raw bytes up
  // to the first difference, and fold only from there. Equal raw starts fold
  // alike, so only the position's state matters: a byte follows a lead byte
  // (and is never lowered) when an odd run of lead bytes ends before it,
  // because such a run pairs up from its first byte.
  // The fields are compared a word at a time; past the shorter key its
  // zeros differ from the longer key's bytes, so the first difference is
  // never beyond the shorter key.
  const std::size_t n = std::min(previous.size(), key.size());
  std::size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (at = 0; at < kKeyField; at += 8) {
      std::uint64_t a, b;
      std::memcpy(&a, previous.data() + at, 8);
      std::memcpy(&b, key.data() + at, 8);
      if (a != b) {
        at += static_cast<std::size_t>(std::countr_zero(a ^ b)) / 8;
        break;
      }
    }
    at = std::min(at, n);
  } else {
    while (at < n && previous[at] == key[at]) ++at;
  }
  if (at == n) return key.size() > previous.size();
  std::size_t leads = 0;
  while (leads < at && lexor::isGbkLeadByte(static_cast<unsigned char>(key[at - 1 - leads]))) ++leads;
  const int c = foldedCompareFrom(key, previous, at, leads % 2 == 1);
  // Same spelling but for case: ordered by the exact bytes.
  return c > 0 || (c == 0 && static_cast<unsigned char>(key[at]) > static_cast<unsigned char>(previous[at]));
}

namespace {
// Most keys are short and plain: they end inside the first 32 bytes of their
// record and hold no byte of 0x80 or above. Such a key follows the one
// before it when, at the first byte where the two differ once lowered or the
// key ends, its byte lowered is above the other's: before that byte both fold
// alike, each byte on its own, and a zero (a key's end) is below every byte.
// A window class looks at those 32 bytes of one record after another, with
// the record before's kept folded, and `follows` tells whether the record's
// key is plain and so decided to follow; false sends it the slow way.
// Each is a way of RecordVectors.

#if defined(__SSE2__)
// Lowers 'A' to 'Z' and leaves every other byte: 'A' + 0x3F is 0x80, so the
// letters and only they become the 26 lowest signed bytes.
inline __m128i folded(__m128i v) {
  const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(0x3F));
  const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(0x80 + 26)), shifted);
  return _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
}

// Two halves of 16 bytes; masks have a bit a byte, the first byte lowest.
class Window128 {
 public:
  explicit Window128(const std::uint8_t* before)
      : m_a(folded(_mm_loadu_si128(reinterpret_cast<const __m128i*>(before)))),
        m_b(folded(_mm_loadu_si128(reinterpret_cast<const __m128i*>(before + 16)))) {}
  bool follows(const std::uint8_t* rec) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rec));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rec + 16));
    const __m128i fa = folded(a), fb = folded(b);
    const __m128i z = _mm_setzero_si128();
    auto join = [](__m128i lo, __m128i hi) {
      return static_cast<std::uint32_t>(_mm_movemask_epi8(lo)) |
             static_cast<std::uint32_t>(_mm_movemask_epi8(hi)) << 16;
    };
    const __m128i one = _mm_set1_epi8(1);  // signed, only zero and 0x80 up lie below it
    const std::uint32_t zero = join(_mm_cmpeq_epi8(a, z), _mm_cmpeq_epi8(b, z));
    const std::uint32_t zeroOrHigh = join(_mm_cmpgt_epi8(one, a), _mm_cmpgt_epi8(one, b));
    const std::uint32_t same = join(_mm_cmpeq_epi8(fa, m_a), _mm_cmpeq_epi8(fb, m_b));
    const std::uint32_t notBelow =
        join(_mm_cmpeq_epi8(_mm_max_epu8(fa, m_a), fa), _mm_cmpeq_epi8(_mm_max_epu8(fb, m_b), fb));
    m_a = fa;
    m_b = fb;
    // Plain: the first zero-or-high byte is a zero, and not the first byte.
    const std::uint32_t firstSpecial = zeroOrHigh & (0u - zeroOrHigh);
    const bool plain = (firstSpecial & zero & ~1u) != 0;
    // The first byte that differs once lowered, or the key's end; above the
    // other key's there.
    const std::uint32_t stops = ~same | zero;
    const bool above = (notBelow & ~same & stops & (0u - stops)) != 0;
    return plain & above;
  }

 private:
  __m128i m_a, m_b;
};
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LEXOR_DICT_AVX2 1
// The wider windows hold the 32 bytes reversed, so that the first byte gives
// a mask's highest bit: of two masks of bytes apart, the one holding the
// earlier byte is the greater number. A key follows when the mask of bytes
// above the other key's is greater than the mask of bytes below it or ending
// the key (the first of them all is above; a zero is never above), and the
// mask of zeros is greater than the mask of high bytes (the key ends before
// any high byte): two comparisons of numbers.
[[gnu::target("avx2")]] inline __m256i folded256(__m256i v) {
  const __m256i shifted = _mm256_add_epi8(v, _mm256_set1_epi8(0x3F));
  const __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + 26)), shifted);
  return _mm256_or_si256(v, _mm256_and_si256(upper, _mm256_set1_epi8(0x20)));
}

[[gnu::target("avx2")]] inline __m256i reversed256(__m256i v) {
  const __m256i inLane = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                          15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, inLane), 0x4E);
}

[[gnu::target("avx2")]] inline std::uint32_t mask256(__m256i m) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(m));
}

class Window256 {
 public:
  [[gnu::target("avx2")]] explicit Window256(const std::uint8_t* before)
      : m_prev(folded256(reversed256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(before))))) {}
  [[gnu::target("avx2")]] bool follows(const std::uint8_t* rec) {
    const __m256i v = reversed256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rec)));
    const __m256i f = folded256(v);
    const std::uint32_t zero = mask256(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()));
    const std::uint32_t high = mask256(v);
    const std::uint32_t same = mask256(_mm256_cmpeq_epi8(f, m_prev));
    const std::uint32_t notBelow = mask256(_mm256_cmpeq_epi8(_mm256_max_epu8(f, m_prev), f));
    m_prev = f;
    const std::uint32_t above = notBelow & ~same;
    const std::uint32_t belowOrEnd = ~notBelow | zero;
    return (above > belowOrEnd) & (zero > high);
  }

 private:
  __m256i m_prev;
};

// The same with AVX-512's masks on 32 bytes: comparisons give their masks
// directly, and unsigned, and one permutation reverses.
#define LEXOR_AVX512_TARGET gnu::target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi")
class Window256k {
 public:
  [[LEXOR_AVX512_TARGET]] explicit Window256k(const std::uint8_t* before)
      : m_prev(folded(reversed(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(before))))) {}
  [[LEXOR_AVX512_TARGET]] bool follows(const std::uint8_t* rec) {
    const __m256i v = reversed(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rec)));
    const __m256i f = folded(v);
    const std::uint32_t zero = _mm256_testn_epi8_mask(v, v);
    const std::uint32_t high = _mm256_movepi8_mask(v);
    const std::uint32_t above = _mm256_cmpgt_epu8_mask(f, m_prev);
    const std::uint32_t belowOrEnd = _kor_mask32(_mm256_cmplt_epu8_mask(f, m_prev), zero);
    m_prev = f;
    return (above > belowOrEnd) & (zero > high);
  }

 private:
  [[LEXOR_AVX512_TARGET]] static __m256i reversed(__m256i v) {
    const __m256i order = _mm256_setr_epi8(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                           14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm256_maskz_permutexvar_epi8(~__mmask32{0}, order, v);
  }
  [[LEXOR_AVX512_TARGET]] static __m256i folded(__m256i v) {
    const __mmask32 upper =
        _mm256_cmplt_epu8_mask(_mm256_sub_epi8(v, _mm256_set1_epi8('A')), _mm256_set1_epi8(26));
    return _mm256_mask_add_epi8(v, upper, v, _mm256_set1_epi8(0x20));
  }
  __m256i m_prev;
};
#endif

// A key of 1 to kDictKeyBytes bytes: a zero inside the field, not first.
inline std::string_view soundKey(const std::uint8_t* rec) {
  const std::string_view k = recordKey(rec);
  return k.size() == kKeyField ? std::string_view() : k;
}

// The quick run goes on from record `i` (which has one before it) while the
// records are sound and their keys decided by the window, and gives the
// first record it cannot decide (or the count). It calls nothing, so the
// vectors stay in registers.
template <class Windows>
[[gnu::always_inline]] inline std::size_t quickRun(const std::uint8_t* base, std::size_t i, std::size_t count,
                                                   std::uint64_t libSize) {
  static_assert(kRecordBytes == 64 && kKeyField < 64 && kDictKeyBytes == kKeyField - 1);
  Windows windows(base + (i - 1) * kRecordBytes);
  for (; i < count; ++i) {
    const std::uint8_t* rec = base + i * kRecordBytes;
    const bool follows = windows.follows(rec);
    // The entry inside the library (entryBounds, without its branches).
    const std::uint64_t offset = lexor::getU32(rec + kOffsetAt), length = lexor::getU32(rec + kLengthAt);
    const bool inside = (length - 1 <= kDictEntryBytes - 1) & (offset + length <= libSize);
    if (!(follows & inside)) return i;
  }
  return count;
}

// One record the slow way: its key sound, its entry inside the library, and
// its key following the one of the record before (when there is one, which
// passed already).
bool recordFollows(const std::uint8_t* rec, const std::uint8_t* before, std::uint64_t libSize) {
  const std::string_view key = soundKey(rec);
  if (key.empty() || !entryBounds(rec, libSize)) return false;
  return !before || keyFollows(recordKey(before), key);
}

// Every record not decided by the quick run (the first, keys that fold
// alike, longer keys and keys with double-byte characters, faults) goes the
// slow way.
template <class Windows>
[[gnu::always_inline]] inline bool walkRecords(std::span<const std::uint8_t> records, std::uint64_t libSize) {
  const std::size_t count = records.size() / kRecordBytes;
  const std::uint8_t* const base = records.data();
  for (std::size_t i = 0; i < count;) {
    const std::uint8_t* rec = base + i * kRecordBytes;
    if (!recordFollows(rec, i > 0 ? rec - kRecordBytes : nullptr, libSize)) return false;
    if (++i < count) i = quickRun<Windows>(base, i, count, libSize);
  }
  return true;
}

// The walk without vectors: every record the slow way.
bool walkRecordsPlain(std::span<const std::uint8_t> records, std::uint64_t libSize) {
  for (std::size_t at = 0; at < records.size(); at += kRecordBytes) {
    const std::uint8_t* rec = records.data() + at;
    if (!recordFollows(rec, at > 0 ? rec - kRecordBytes : nullptr, libSize)) return false;
  }
  return true;
}

#if LEXOR_DICT_AVX2
[[gnu::target("avx2")]] bool walkRecords256(std::span<const std::uint8_t> records, std::uint64_t libSize) {
  return walkRecords<Window256>(records, libSize);
}
[[LEXOR_AVX512_TARGET]] bool walkRecords256k(std::span<const std::uint8_t> records, std::uint64_t libSize) {
  return walkRecords<Window256k>(records, libSize);
}
#endif
// The widest way this processor has.
RecordVectors widestVectors() {
#if LEXOR_DICT_AVX2
  __builtin_cpu_init();  // this runs among the static constructors
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512vbmi"))
    return RecordVectors::Avx512;
  if (__builtin_cpu_supports("avx2")) return RecordVectors::Avx2;
#endif
#if defined(__SSE2__)
  return RecordVectors::Sse2;
#else
  return RecordVectors::None;
#endif
}

const RecordVectors g_widest = widestVectors();
std::atomic<RecordVectors> g_vectors{g_widest};
}  // namespace

RecordVectors limitRecordVectorsForTesting(std::optional<RecordVectors> most) {
  const RecordVectors v = most ? std::min(*most, g_widest) : g_widest;
  g_vectors.store(v, std::memory_order_relaxed);
  return v;
}

bool recordsSound(std::span<const std::uint8_t> records, std::uint64_t libSize) {
  switch (g_vectors.load(std::memory_order_relaxed)) {
#if LEXOR_DICT_AVX2
    case RecordVectors::Avx512:
      return walkRecords256k(records, libSize);
    case RecordVectors::Avx2:
      return walkRecords256(records, libSize);
#endif
#if defined(__SSE2__)
    case RecordVectors::Sse2:
      return walkRecords<Window128>(records, libSize);
#endif
    default:
      return walkRecordsPlain(records, libSize);
  }
}

QString checkListPath() {
  QString base = qEnvironmentVariable("XDG_CACHE_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QLatin1String("/.cache");
  return QDir::cleanPath(base + QLatin1String("/lexor2003/checked-dictionaries"));
}

std::string checkedLine(std::uint32_t kind, const struct ::stat& st) {
  char line[160];
  std::snprintf(line, sizeof line, "%u %llu %llu %lld %lld.%09ld %lld.%09ld\n", kind,
                static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
  return line;
}

bool settled(const struct ::stat& st, const struct ::timespec& now) {
  // File times come from a clock that moves in ticks of a few milliseconds
  // (whole seconds on some file systems): two seconds clear any of them.
  constexpr long long kSettleNanoseconds = 2'000'000'000;
  auto nanoseconds = [](const struct ::timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; };
  return nanoseconds(st.st_mtim) + kSettleNanoseconds < nanoseconds(now) &&
         nanoseconds(st.st_ctim) + kSettleNanoseconds < nanoseconds(now);
}
}  // namespace dictfile

namespace {
std::mutex& checkListMutex() {
  static std::mutex m;
  return m;
}

using dictfile::kCheckListLines;
using dictfile::kCheckListMaxBytes;

// The list as an open read it, so that the line it adds goes after it
// without a second read.
struct CheckList {
  std::string text;
  bool appendable = false;  // a regular file short enough, or none yet
};

// The lines of the list with their line ends; a last line without one
// (cut short by a crash) is left out.
std::vector<std::string_view> wholeLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string_view::npos; at = end + 1)
    lines.push_back(text.substr(at, end + 1 - at));
  return lines;
}

bool listedAsChecked(const std::string& line, CheckList& list) {
  std::lock_guard<std::mutex> g(checkListMutex());
  const lexor::ReadResult r = lexor::readFile(dictfile::checkListPath(), kCheckListMaxBytes);
  list.appendable = r || r.error == lexor::ReadError::CannotOpen;
  if (!r) return false;
  list.text.assign(r.data.begin(), r.data.end());
  const std::vector<std::string_view> lines = wholeLines(list.text);
  return std::ranges::find(lines, line) != lines.end();
}

// One write to the end of a regular file; the kernel keeps writes of other
// programs to the same end whole and apart.
bool appendToList(const QString& path, std::string_view text) {
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Adds the line of an index that passed. A short list grows by one write at
// its end (a whole save costs a first open a tenth more); a list grown to
// kCheckListLines is saved anew with the newest line of each index file, up
// to kCheckListLines. A line for a file that changed since only fails to
// match, until the list is saved anew. A list that cannot be written only
// means the next open checks again.
void listAsChecked(const std::string& line, const CheckList& list) {
  std::lock_guard<std::mutex> g(checkListMutex());
  const QString path = dictfile::checkListPath();
  const std::string_view text = list.text;
  const std::vector<std::string_view> lines = wholeLines(text);
  if (list.appendable && lines.size() < kCheckListLines) {
    // A line that a crash cut short is ended first, so that it spoils no other.
    const bool cut = !text.empty() && text.back() != '\n';
    if (appendToList(path, cut ? '\n' + line : line)) return;
  }
  // A line names its file by its first three fields: kind, device, inode.
  auto fileOf = [](std::string_view l) {
    std::size_t end = 0;
    for (int field = 0; field < 3 && end != std::string_view::npos; ++field) end = l.find(' ', end + (field > 0));
    return l.substr(0, end);
  };
  // The newest line of each file: a later one replaces an earlier.
  std::vector<std::string_view> keep;
  auto add = [&](std::string_view l) {
    std::erase_if(keep, [&](std::string_view k) { return fileOf(k) == fileOf(l); });
    keep.push_back(l);
  };
  for (const std::string_view old : lines) add(old);
  add(line);
  std::string out;
  for (std::size_t i = keep.size() > kCheckListLines ? keep.size() - kCheckListLines : 0; i < keep.size(); ++i)
    out += keep[i];
  // A cache: a crash that loses the newest list only means one more check
  // at the next open, and waiting for the disk would cost a first open more
  // than the check itself.
  if (!lexor::saveCacheFile(path, out) && QDir().mkpath(QFileInfo(path).path())) lexor::saveCacheFile(path, out);
}

// The check at first open over the records of the index file behind `fd`.
// They are read in blocks into one buffer that stays in the processor's
// second-level cache: walking them through the mapping instead costs a
// page-table entry and a cache miss a line, twice the time where page tables
// are dear (a virtual machine), and leaves the whole index resident for no
// search. Where a call into the kernel is dear too (1.7 us in a virtual
// machine), blocks of 128 KB cost a fifth more than blocks of 512 KB.
bool recordsSoundInFile(int fd, std::uint32_t count, std::uint64_t libSize) {
  constexpr std::size_t kRecord = dictfile::kRecordBytes;
  // One record more: the last of the block before, which the next key follows.
  const std::size_t blockRecords = std::min<std::size_t>(dictfile::kCheckBlockRecords, count);
  const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[(blockRecords + 1) * kRecord]);
  std::size_t carried = 0;
  for (std::uint64_t done = 0; done < count;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(blockRecords, count - done));
    if (!preadAll(fd, reinterpret_cast<char*>(block.get() + carried * kRecord), n * kRecord,
                  dictfile::kHeaderBytes + done * kRecord))
      return false;
    if (!dictfile::recordsSound(std::span(block.get(), (carried + n) * kRecord), libSize)) return false;
    std::memcpy(block.get(), block.get() + (carried + n - 1) * kRecord, kRecord);
    carried = 1;
    done += n;
  }
  return true;
}

// Opens without waiting (a FIFO in place of a dictionary must not hang the
// program) and keeps only a regular file.
int openRegular(const QString& path, struct stat& st) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

int DictObject::open() {
  close();
  if (m_idxPath.isEmpty() || m_libPath.isEmpty()) return -1;
  struct stat st {};
  int idxFd = openRegular(lexor::resolvePath(m_idxPath), st);
  if (idxFd < 0) return -1;
  const auto idxBytes = static_cast<std::uint64_t>(st.st_size);
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = dictfile::settled(st, now);
  const std::string checked = dictfile::checkedLine(static_cast<std::uint32_t>(m_kind), st);
  auto fail = [this, &idxFd] {
    if (idxFd >= 0) ::close(idxFd);
    idxFd = -1;
    close();
    return -1;
  };
  // The header is read, not touched through the mapping: where page tables
  // are dear (a virtual machine) faulting a page in costs about ten small
  // reads, and unmapping a touched mapping about thirty more.
  std::uint8_t head[dictfile::kHeaderBytes];
  if (idxBytes < dictfile::kHeaderBytes || idxBytes > kDictIndexMaxBytes ||
      !preadAll(idxFd, reinterpret_cast<char*>(head), sizeof head, 0))
    return fail();
  const std::uint32_t count = lexor::getU32(head + 12);
  const std::uint64_t libSize = lexor::getU32(head + 20);
  if (std::memcmp(head, dictfile::kMagic, sizeof dictfile::kMagic) != 0 ||
      lexor::getU32(head + 4) != dictfile::kVersion ||
      lexor::getU32(head + 8) != static_cast<std::uint32_t>(m_kind) ||
      lexor::getU32(head + 16) != dictfile::kRecordBytes)
    return fail();
  if (idxBytes != dictfile::kHeaderBytes + std::uint64_t{count} * dictfile::kRecordBytes) return fail();
  if (libSize > kDictLibraryMaxBytes) return fail();

  // Mapped without reading ahead: a search touches a score of records.
  void* map = ::mmap(nullptr, idxBytes, PROT_READ, MAP_PRIVATE, idxFd, 0);
  if (map == MAP_FAILED) return fail();
  m_map = static_cast<const std::uint8_t*>(map);
  m_mapBytes = idxBytes;

  CheckList list;
  const bool listed = settled && listedAsChecked(checked, list);
  // Check every record once here, so that a search can trust the order and
  // the bounds: keys present and ascending, entries inside the library.
  // (An index listed as checked skips this walk; see checkListPath().)
  if (!listed) {
    if (!recordsSoundInFile(idxFd, count, libSize)) return fail();
    if (settled) listAsChecked(checked, list);
  }
  ::close(idxFd);
  idxFd = -1;

  const int libFd = openRegular(lexor::resolvePath(m_libPath), st);
  if (libFd < 0) return fail();
  if (static_cast<std::uint64_t>(st.st_size) != libSize) {
    ::close(libFd);
    return fail();
  }
  m_count = count;
  m_libSize = libSize;
  m_libFd = libFd;
  return 0;
}

const std::uint8_t* DictObject::recordAt(std::size_t i) const {
  return m_map + dictfile::kHeaderBytes + i * dictfile::kRecordBytes;
}

bool DictObject::readLibrary(std::uint64_t offset, std::size_t length, char* out) const {
  return preadAll(m_libFd, out, length, offset);
}

bool DictObject::readEntryHead(std::uint64_t offset, std::size_t length, char* out) const {
  // The library holds the entries in index order, so words looked up in
  // alphabetical order (an import) read it forwards: then one read fetches a
  // block that serves the following words too. A look-up out of that order
  // reads its few bytes alone.
  constexpr std::size_t kAheadBytes = 64 * 1024;
  if (!m_ahead.empty() && offset >= m_aheadAt && offset + length <= m_aheadAt + m_ahead.size()) {
    std::memcpy(out, m_ahead.data() + (offset - m_aheadAt), length);
    m_lastHead = offset;
    return true;
  }
  const bool onwards = m_lastHead < offset && offset - m_lastHead <= kAheadBytes;
  m_lastHead = offset;
  if (!onwards) return readLibrary(offset, length, out);
  // offset + length lies inside the library (entryBounds), so the block
  // holds the entry's head whole.
  m_ahead.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kAheadBytes, m_libSize - offset)));
  if (!readLibrary(offset, m_ahead.size(), m_ahead.data())) {
    m_ahead.clear();
    return false;
  }
  m_aheadAt = offset;
  std::memcpy(out, m_ahead.data(), length);
  return true;
}

std::optional<std::size_t> DictObject::findRecord(std::string_view text) const {
  const std::string_view query = queryText(text);
  if (!isOpen() || query.empty() || query.size() > kDictKeyBytes) return std::nullopt;
  // First record whose folded key is not below the folded query.
  std::size_t lo = 0, hi = m_count;
  // Bulk callers (an import) look words up in alphabetical order: when the
  // query lies after the last hit, the search gallops on from there, a few
  // steps instead of a whole bisection.
  if (m_lastHit < m_count && foldedCompareKeyField(recordAt(m_lastHit), query) < 0) {
    lo = m_lastHit + 1;
    for (std::size_t step = 1; lo < hi; step *= 2) {
      const std::size_t probe = std::min(lo + step - 1, hi - 1);
      if (foldedCompareKeyField(recordAt(probe), query) >= 0) {
        hi = probe;
        break;
      }
      lo = probe + 1;
    }
  }
  // The records of both possible next steps are fetched while this one is
  // compared: in a large index each step is otherwise a wait for memory.
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    __builtin_prefetch(recordAt(lo + (mid - lo) / 2));
    __builtin_prefetch(recordAt(mid + 1 + (hi - mid - 1) / 2));
    if (foldedCompareKeyField(recordAt(mid), query) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  m_lastHit = lo < m_count ? lo : 0;
  std::optional<std::size_t> found;
  for (std::size_t i = lo; i < m_count; ++i) {
    if (foldedCompareKeyField(recordAt(i), query) != 0) break;
    if (!found) found = i;
    if (recordKey(recordAt(i)) == query) return i;
  }
  return found;
}

std::optional<DictEntry> DictObject::readEntry(std::size_t record) const {
  const std::uint8_t* rec = recordAt(record);
  const auto bounds = entryBounds(rec, m_libSize);
  if (!bounds) return std::nullopt;
  const auto [off, len] = *bounds;
  std::string text(len, '\0');
  if (!readLibrary(off, len, text.data())) return std::nullopt;
  auto entry = parseDictEntry(text);
  // The entry must be the one the index names, and hold only its kind's sections.
  if (!entry || entry->headword != recordKey(rec)) return std::nullopt;
  if (m_kind == DictKind::Phrase) {
    for (int s = 0; s < kDictSectionCount; ++s)
      if (s != SectionMeaning && s != SectionExamples && !entry->sections[s].empty()) return std::nullopt;
  }
  return entry;
}

std::optional<std::string> DictObject::lookupPhonetics(std::string_view text) const {
  const auto record = findRecord(text);
  if (!record) return std::nullopt;
  const std::uint8_t* rec = recordAt(*record);
  const std::string_view key = recordKey(rec);
  const auto bounds = entryBounds(rec, m_libSize);
  if (!bounds) return std::nullopt;
  const auto [off, len] = *bounds;
  // "headword\r\n[codes]\r\n" at the most.
  char buf[dictfile::kKeyField + kDictPronBytes + 8];
  const std::size_t want = std::min<std::size_t>(len, key.size() + kDictPronBytes + 6);
  if (!readEntryHead(off, want, buf)) return std::nullopt;
  const std::string_view head(buf, want);
  if (!head.starts_with(key) || head.substr(key.size(), kLineEnd.size()) != kLineEnd) return std::nullopt;
  const std::string_view rest = head.substr(key.size() + kLineEnd.size());
  const auto end = rest.find(kLineEnd);
  if (end == std::string_view::npos) return std::nullopt;
  const auto codes = phoneticCodes(rest.substr(0, end));
  if (!codes) return std::nullopt;
  return std::string(*codes);
}

std::optional<DictEntry> DictObject::lookup(std::string_view text) const {
  const auto record = findRecord(text);
  if (!record) return std::nullopt;
  return readEntry(*record);
}

int DictObject::search(std::string_view text) {
  m_entry = lookup(text);
  m_counts.fill(0);
  m_text.clear();
  if (!m_entry) return -1;
  int withText = 0;
  for (int s = 0; s < kDictSectionCount; ++s) {
    m_counts[s] = static_cast<int>(m_entry->sections[s].size());
    if (m_counts[s] > 0) ++withText;
  }
  return withText;
}

int DictObject::sectionCount(int section) const {
  if (section < 0 || section >= kDictSectionCount) return 0;
  return m_counts[section];
}

const std::string& DictObject::headword() const {
  static const std::string none;
  return m_entry ? m_entry->headword : none;
}

namespace {
std::string bracketed(const std::string& codes) { return "[" + codes + "]"; }

std::string joinedMeaning(const DictEntry& entry) {
  std::string out;
  for (const auto& line : entry.sections[SectionMeaning]) {
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}
}  // namespace

std::string DictObject::phonetics() const { return m_entry ? bracketed(m_entry->phonetics) : std::string(); }

std::string DictObject::meaning() const { return m_entry ? joinedMeaning(*m_entry) : std::string(); }

int DictObject::detail(std::span<const int> sections, std::string& out) {
  m_text = m_entry ? dictDetailText(*m_entry, sections) : std::string();
  out = m_text;
  return static_cast<int>(out.size());
}

// ---------------------------------------------------------------------------

void vcInitDictObject(DictObject& dict, std::string_view idxPath, std::string_view libPath) {
  dict.init(idxPath, libPath);
}
void vcInitExpDictObject(ExpDictObject& dict, std::string_view idxPath, std::string_view libPath) {
  dict.init(idxPath, libPath);
}
int vcCmOpenDict(DictObject& dict) { return dict.open(); }
int vcCmOpenExpDict(ExpDictObject& dict) { return dict.open(); }
void vcCmCloseDict(DictObject& dict) { dict.close(); }
void vcCmCloseExpDict(ExpDictObject& dict) { dict.close(); }
int vcCmSearchWord(DictObject& dict, std::string_view word) { return dict.search(word); }
int vcCmSearchExp(ExpDictObject& dict, std::string_view phrase) { return dict.search(phrase); }

int vcCmGetDetail(DictObject& dict, std::string& buffer, std::span<const int> sections) {
  return dict.detail(sections, buffer);
}
int vcCmGetDetailExp(ExpDictObject& dict, std::string& buffer, std::span<const int> sections) {
  return dict.detail(sections, buffer);
}

int vcCmGetDictMeanAndPron(DictObject& dict, std::string_view word, std::string& meaning,
                           std::string& phonetics) {
  meaning.clear();
  phonetics.clear();
  const auto entry = dict.lookup(word);
  if (!entry) return 0;
  meaning = joinedMeaning(*entry);
  phonetics = bracketed(entry->phonetics);
  return 1;
}

int vcCmGetDictExpMean(ExpDictObject& dict, std::string_view phrase, std::string& meaning) {
  const auto entry = dict.lookup(phrase);
  meaning = entry ? joinedMeaning(*entry) : std::string();
  return static_cast<int>(meaning.size());
}

int vcCmGetDictPron(DictObject& dict, std::string_view word, std::string& phonetics) {
  const auto codes = dict.lookupPhonetics(word);
  if (!codes) {
    phonetics = "[]";
    return 0;
  }
  phonetics = bracketed(*codes);
  return static_cast<int>(phonetics.size());
}

}  // namespace ktcomm
