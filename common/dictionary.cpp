#include "common/dictionary.h"

#include "common/dictcheck.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ktcomm {

using dictcheck::entryBounds;
using dictcheck::recordKey;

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

namespace {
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

  dictcheck::CheckList list;
  const bool listed = settled && dictcheck::listedAsChecked(checked, list);
  // Check every record once here, so that a search can trust the order and
  // the bounds: keys present and ascending, entries inside the library.
  // (An index listed as checked skips this walk; see checkListPath().)
  if (!listed) {
    if (!dictcheck::recordsSoundInFile(idxFd, count, libSize)) return fail();
    if (settled) dictcheck::listAsChecked(checked, list);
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
