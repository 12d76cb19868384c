/*
 * Checks every entry against the format's limits, sorts the entries by headword with ASCII case
 * folded and then by exact bytes, and lays out the index header and one fixed record per entry
 * while appending each entry's formatted text to one library string. The header's library-size
 * field is written as zero and patched once every entry is placed. Any refusal returns before
 * either save, so no file is written then; the library is saved before the index.
 */
#include "common/dictwriter.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/records.h"

#include <algorithm>

namespace ktcomm {

namespace {

bool hasControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

QString shown(std::string_view gbk) { return lexor::fromGbk(gbk); }

// Why the entry cannot be stored, or an empty text when it can.
QString entryProblem(DictKind kind, const DictEntry& e) {
  // The prefix is built before the empty check, and the empty-headword message does not use it.
  const QString who = QStringLiteral("\"%1\": ").arg(shown(e.headword));
  if (e.headword.empty()) return QStringLiteral("empty headword");
  if (e.headword.size() > kDictKeyBytes)
    return who + QStringLiteral("headword longer than %1 bytes").arg(kDictKeyBytes);
  // A search ignores blanks around its text, so a headword with a leading or trailing blank could
  // never be found.
  if (hasControlByte(e.headword) || e.headword.front() == ' ' || e.headword.back() == ' ')
    return who + QStringLiteral("headword with control bytes or blanks around it");
  if (e.phonetics.size() > kDictPronBytes)
    return who + QStringLiteral("phonetics longer than %1 bytes").arg(kDictPronBytes);
  // Codes must be printable ASCII and none of "[]$~*"; phonetics() wraps the codes in brackets, so
  // a bracket inside them would make that text ambiguous.
  for (unsigned char c : e.phonetics)
    if (c < 0x20 || c > 0x7E || std::string_view("[]$~*").find(static_cast<char>(c)) != std::string_view::npos)
      return who + QStringLiteral("phonetics hold a byte that is no phonetic code");
  for (int s = 0; s < kDictSectionCount; ++s) {
    const auto& lines = e.sections[s];
    if (kind == DictKind::Phrase && s != SectionMeaning && s != SectionExamples && !lines.empty())
      return who + QStringLiteral("a phrase has only meaning and examples");
    // Examples are stored as English line then Chinese line, so an odd count would leave one line
    // without its partner.
    if (s == SectionExamples && lines.size() % 2 != 0)
      return who + QStringLiteral("examples must come in pairs of English and Chinese lines");
    for (const auto& line : lines) {
      if (hasControlByte(line)) return who + QStringLiteral("line with control bytes");
      // The library marks each section by its heading line, so a text line equal to any heading
      // would read back as the start of a section.
      for (int h = 0; h < kDictSectionCount; ++h)
        if (line == dictSectionHeading(h)) return who + QStringLiteral("line equal to a section heading");
    }
  }
  return {};
}

}  // namespace

bool writeDictionary(DictKind kind, std::vector<DictEntry> entries, const QString& idxPath,
                     const QString& libPath, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  for (const auto& e : entries)
    if (QString why = entryProblem(kind, e); !why.isEmpty()) return fail(why);

  // The order the reader's bisection relies on: letter case folded first,
  // then the exact bytes, so "China" comes before "china".
  std::vector<std::pair<std::string, std::size_t>> order;
  order.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    order.emplace_back(lexor::gbkToLowerAscii(entries[i].headword), i);
  // Headwords that are exactly equal sort next to each other, which lets the layout loop find
  // repeats by comparing with the one before.
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return entries[a.second].headword < entries[b.second].headword;
  });

  std::string library;
  // Room for the header and every 64-byte record, e.g. 3 entries take 32 + 3 × 64 = 224 bytes.
  lexor::RecordWriter index(dictfile::kHeaderBytes + entries.size() * dictfile::kRecordBytes);
  index.bytes(std::string_view(dictfile::kMagic, sizeof dictfile::kMagic))
      .u32(dictfile::kVersion)
      .u32(static_cast<std::uint32_t>(kind))
      .u32(static_cast<std::uint32_t>(entries.size()))
      .u32(dictfile::kRecordBytes);
  // After the magic and four u32 fields this is offset 20; the zero placeholder ends at 24 and
  // zeros pad the header to 32.
  const std::size_t libSizeAt = index.size();  // filled in once the library is known
  index.u32(0);
  index.zeros(dictfile::kHeaderBytes - index.size());

  const std::string* previous = nullptr;
  for (const auto& [folded, i] : order) {
    const DictEntry& e = entries[i];
    // Only exact repeats are refused; "China" and "china" both stay as separate entries.
    if (previous && *previous == e.headword)
      return fail(QStringLiteral("\"%1\": headword given twice").arg(shown(e.headword)));
    previous = &e.headword;
    const std::string text = formatDictEntry(e);
    if (text.size() > kDictEntryBytes)
      return fail(QStringLiteral("\"%1\": entry longer than %2 bytes").arg(shown(e.headword)).arg(kDictEntryBytes));
    // Capping the library at 1 GiB keeps every offset within the u32 written into the record
    // below.
    if (library.size() + text.size() > kDictLibraryMaxBytes)
      return fail(QStringLiteral("library larger than %1 bytes").arg(kDictLibraryMaxBytes));
    // The key field is 56 bytes and a headword is at most 55, so at least one zero byte always
    // ends the key; 56 + 4 + 4 fills the 64-byte record.
    index.fixed(e.headword, dictfile::kKeyField)
        .u32(static_cast<std::uint32_t>(library.size()))
        .u32(static_cast<std::uint32_t>(text.size()));
    library += text;
  }
  lexor::Bytes indexBytes = index.take();
  // Patches the real library size into the placeholder reserved in the header.
  lexor::putU32(indexBytes, libSizeAt, static_cast<std::uint32_t>(library.size()));

  if (!lexor::saveFile(libPath, library)) return fail(QStringLiteral("cannot write %1").arg(libPath));
  if (!lexor::saveFile(idxPath, indexBytes)) return fail(QStringLiteral("cannot write %1").arg(idxPath));
  return true;
}

}  // namespace ktcomm
