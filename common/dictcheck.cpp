// The index check at a dictionary's first open: the walk over every record
// (keys present and ascending as folded, entries inside the library), in
// 16- or 32-byte vectors where the processor has them, and the list of index
// files that passed it, so that later opens skip the walk.
#include "common/dictcheck.h"

#include "platform/codepage.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ktcomm {

using dictcheck::entryBounds;
using dictcheck::recordKey;

namespace {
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
}  // namespace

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
// The 32-byte window holds its bytes reversed, so that the first byte gives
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
#endif
// The widest way this processor has.
RecordVectors widestVectors() {
#if LEXOR_DICT_AVX2
  __builtin_cpu_init();  // this runs among the static constructors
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

namespace dictcheck {
namespace {
std::mutex& checkListMutex() {
  static std::mutex m;
  return m;
}

using dictfile::kCheckListLines;
using dictfile::kCheckListMaxBytes;

// The lines of the list with their line ends; a last line without one
// (cut short by a crash) is left out.
std::vector<std::string_view> wholeLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string_view::npos; at = end + 1)
    lines.push_back(text.substr(at, end + 1 - at));
  return lines;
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

}  // namespace

bool listedAsChecked(const std::string& line, CheckList& list) {
  std::lock_guard<std::mutex> g(checkListMutex());
  const lexor::ReadResult r = lexor::readFile(dictfile::checkListPath(), kCheckListMaxBytes);
  list.appendable = r || r.error == lexor::ReadError::CannotOpen;
  if (!r) return false;
  list.text.assign(r.data.begin(), r.data.end());
  const std::vector<std::string_view> lines = wholeLines(list.text);
  return std::ranges::find(lines, line) != lines.end();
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
    const std::size_t bytes = n * kRecord;
    if (lexor::readAt(fd, reinterpret_cast<char*>(block.get() + carried * kRecord), bytes,
                      dictfile::kHeaderBytes + done * kRecord) != bytes)
      return false;
    if (!dictfile::recordsSound(std::span(block.get(), (carried + n) * kRecord), libSize)) return false;
    std::memcpy(block.get(), block.get() + (carried + n - 1) * kRecord, kRecord);
    carried = 1;
    done += n;
  }
  return true;
}

}  // namespace dictcheck
}  // namespace ktcomm
