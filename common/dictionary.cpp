#include "common/dictionary.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <QFile>
#include <cstring>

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

std::string_view recordKey(const std::uint8_t* rec) {
  const char* p = reinterpret_cast<const char*>(rec);
  return std::string_view(p, strnlen(p, dictfile::kKeyField));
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
  const std::string_view pron = lines[1];
  if (pron.size() < 2 || pron.front() != '[' || pron.back() != ']' || pron.size() - 2 > kDictPronBytes)
    return std::nullopt;
  DictEntry entry;
  entry.headword = std::string(lines[0]);
  entry.phonetics = std::string(pron.substr(1, pron.size() - 2));
  // The codes go into book records as they are: printable ASCII, none of
  // the record's own separators.
  for (unsigned char c : entry.phonetics)
    if (c < 0x20 || c > 0x7E || std::string_view("[]$~*").find(static_cast<char>(c)) != std::string_view::npos)
      return std::nullopt;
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
DictObject::~DictObject() = default;

void DictObject::init(std::string_view idxPath, std::string_view libPath) {
  close();
  m_idxPath = lexor::fromGbk(queryText(idxPath));
  m_libPath = lexor::fromGbk(queryText(libPath));
}

bool DictObject::isOpen() const { return m_lib != nullptr; }
int DictObject::entryCount() const { return isOpen() ? static_cast<int>(m_count) : 0; }

void DictObject::close() {
  m_lib.reset();
  m_index.clear();
  m_index.shrink_to_fit();
  m_count = 0;
  m_libSize = 0;
  m_entry.reset();
  m_counts.fill(0);
  m_text.clear();
}

int DictObject::open() {
  close();
  if (m_idxPath.isEmpty() || m_libPath.isEmpty()) return -1;
  const QString idxPath = lexor::resolvePath(m_idxPath);
  const QString libPath = lexor::resolvePath(m_libPath);

  lexor::ReadResult idx = lexor::readFile(idxPath, kDictIndexMaxBytes);
  if (!idx || idx.data.size() < dictfile::kHeaderBytes) return -1;
  const std::uint8_t* head = idx.data.data();
  const std::uint32_t count = lexor::getU32(head + 12);
  const std::uint64_t libSize = lexor::getU32(head + 20);
  if (std::memcmp(head, dictfile::kMagic, sizeof dictfile::kMagic) != 0 ||
      lexor::getU32(head + 4) != dictfile::kVersion ||
      lexor::getU32(head + 8) != static_cast<std::uint32_t>(m_kind) ||
      lexor::getU32(head + 16) != dictfile::kRecordBytes)
    return -1;
  if (idx.data.size() != dictfile::kHeaderBytes + std::uint64_t{count} * dictfile::kRecordBytes) return -1;
  if (libSize > kDictLibraryMaxBytes || lexor::fileSize(libPath) != static_cast<std::int64_t>(libSize))
    return -1;

  // Check every record once here, so that a search can trust the order and
  // the bounds: keys present and ascending, entries inside the library.
  std::string previous;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* rec = idx.data.data() + dictfile::kHeaderBytes + std::size_t{i} * dictfile::kRecordBytes;
    const std::string_view key = recordKey(rec);
    if (key.empty() || key.size() > kDictKeyBytes) return -1;
    const std::uint64_t off = lexor::getU32(rec + dictfile::kOffsetAt);
    const std::uint64_t len = lexor::getU32(rec + dictfile::kLengthAt);
    if (len == 0 || len > kDictEntryBytes || off + len > libSize) return -1;
    std::string folded = lexor::gbkToLowerAscii(key);
    if (i > 0) {
      const int c = folded.compare(previous);
      if (c < 0) return -1;
      // Same spelling but for case: ordered by the exact bytes, never repeated.
      if (c == 0 && key <= recordKey(rec - dictfile::kRecordBytes)) return -1;
    }
    previous = std::move(folded);
  }

  auto lib = std::make_unique<QFile>(libPath);
  if (!lexor::openForReading(*lib)) return -1;
  m_index = std::move(idx.data);
  m_count = count;
  m_libSize = libSize;
  m_lib = std::move(lib);
  return 0;
}

std::optional<std::size_t> DictObject::findRecord(std::string_view text) const {
  const std::string_view query = queryText(text);
  if (!isOpen() || query.empty() || query.size() > kDictKeyBytes) return std::nullopt;
  const std::string folded = lexor::gbkToLowerAscii(query);
  auto recordAt = [this](std::size_t i) {
    return m_index.data() + dictfile::kHeaderBytes + i * dictfile::kRecordBytes;
  };
  // First record whose folded key is not below the query.
  std::size_t lo = 0, hi = m_count;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (lexor::gbkToLowerAscii(recordKey(recordAt(mid))) < folded)
      lo = mid + 1;
    else
      hi = mid;
  }
  std::optional<std::size_t> found;
  for (std::size_t i = lo; i < m_count; ++i) {
    const std::string_view key = recordKey(recordAt(i));
    if (lexor::gbkToLowerAscii(key) != folded) break;
    if (!found) found = i;
    if (key == query) return i;
  }
  return found;
}

std::optional<DictEntry> DictObject::readEntry(std::size_t record) const {
  const std::uint8_t* rec = m_index.data() + dictfile::kHeaderBytes + record * dictfile::kRecordBytes;
  const std::uint32_t off = lexor::getU32(rec + dictfile::kOffsetAt);
  const std::uint32_t len = lexor::getU32(rec + dictfile::kLengthAt);
  std::string text(len, '\0');
  if (!m_lib->seek(off) || m_lib->read(text.data(), len) != static_cast<qint64>(len)) return std::nullopt;
  auto entry = parseDictEntry(text);
  // The entry must be the one the index names, and hold only its kind's sections.
  if (!entry || entry->headword != recordKey(rec)) return std::nullopt;
  if (m_kind == DictKind::Phrase) {
    for (int s = 0; s < kDictSectionCount; ++s)
      if (s != SectionMeaning && s != SectionExamples && !entry->sections[s].empty()) return std::nullopt;
  }
  return entry;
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
  const auto entry = dict.lookup(word);
  if (!entry) {
    phonetics = "[]";
    return 0;
  }
  phonetics = bracketed(entry->phonetics);
  return static_cast<int>(phonetics.size());
}

}  // namespace ktcomm
