#pragma once
// The word dictionary (dictlib\mivoec.idx, .lib) and the phrase dictionary
// (dictlib\mivoexp.idx, .lib). The index is a sorted file of fixed records,
// searched by bisection with ASCII letter case ignored; the library is GBK
// text holding each entry's sections, each after its heading line, exactly as
// the detail calls hand them out. README.dict.md gives the byte layout.
//
// The dictionary objects belong to the caller (the main program keeps one of
// each for the whole run). A search remembers its entry in the object; the
// detail calls and the section counts refer to that entry.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <ctime>
#include <vector>

namespace ktcomm {

enum class DictKind : std::uint32_t { Word = 1, Phrase = 2 };

// Section numbers of an entry. A phrase has only meaning and examples.
enum DictSection : int {
  SectionMeaning = 0,   // "词义"
  SectionEnglish = 1,   // "英释"
  SectionExamples = 2,  // "例句": English line, Chinese line, in pairs
  SectionPhrases = 3,   // "短语": lines with the placeholder "～" for the word
  SectionForms = 4,     // "变化"
  SectionRoot = 5,      // "词根"
  SectionRelated = 6,   // "相关词"
};
inline constexpr int kDictSectionCount = 7;

// Limits of the format; the writer refuses what exceeds them and the reader
// treats anything beyond them as damage.
inline constexpr std::size_t kDictKeyBytes = 55;            // longest headword
inline constexpr std::size_t kDictPronBytes = 60;           // codes between the brackets
inline constexpr std::size_t kDictEntryBytes = 64 * 1024;   // one entry in the library
inline constexpr std::uint64_t kDictIndexMaxBytes = 64ull << 20;
inline constexpr std::uint64_t kDictLibraryMaxBytes = 1ull << 30;

// Byte layout of the index file, for the writer and the reader only.
namespace dictfile {
inline constexpr char kMagic[4] = {'L', 'X', 'D', 'X'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderBytes = 32;  // magic, version, kind, count, record size, library size
inline constexpr std::size_t kRecordBytes = 64;  // key, library offset, entry length
// The check at first open reads the records this many at a time (512 KB).
inline constexpr std::size_t kCheckBlockRecords = 8192;
inline constexpr std::size_t kKeyField = 56;     // zero-padded key, at least one zero
inline constexpr std::size_t kOffsetAt = 56;
inline constexpr std::size_t kLengthAt = 60;

// True when `key` may follow `previous` in an index: ascending once ASCII
// letters are lowered (never a double-byte character's trail byte), keys
// that fold alike ordered by their bytes, none repeated. Both views start
// key fields of kKeyField bytes, zero after the key (as records hold them).
bool keyFollows(std::string_view previous, std::string_view key);

// The check at open (dictcheck.cpp) over the records of an index (a whole number of them):
// every key present and ending inside its field, every entry inside a
// library of `libSize` bytes and at most kDictEntryBytes long, and each key
// following the one before it (keyFollows). True when all are sound.
bool recordsSound(std::span<const std::uint8_t> records, std::uint64_t libSize);
// The ways recordsSound can compare, from none to the widest; each gives
// the same answers. It takes the last one the processor has. (AVX-512's
// masks walk only a tenth faster than AVX2 and are not worth a third path.)
enum class RecordVectors { None, Sse2, Avx2 };
// Test hook: recordsSound goes no further than `most` (and than the
// processor) until called again; nullopt lets it choose again. Gives the
// way it will take.
RecordVectors limitRecordVectorsForTesting(std::optional<RecordVectors> most);

// The check at open walks every record of the index, which costs about as
// much as reading it, at every start of three programs. An index that passed
// it is listed (checkListPath(), a few lines) by what changes whenever its
// bytes can change: device, inode, size, modification and change times to
// the nanosecond. The list is trusted for the order only; every search still
// bounds what it reads. It keeps the newest line of at most kCheckListLines
// index files; a list larger than kCheckListMaxBytes is not read.
inline constexpr int kCheckListLines = 16;
inline constexpr std::uint64_t kCheckListMaxBytes = 16 * 1024;
QString checkListPath();
std::string checkedLine(std::uint32_t kind, const struct ::stat& st);
// True when an index with these times may be listed at `now`: changed long
// enough ago that a change within the same clock tick cannot hide behind
// times that stayed as they were.
bool settled(const struct ::stat& st, const struct ::timespec& now);
}  // namespace dictfile

// The heading line of a section, GBK, without its line end: "<<<词义>>>".
// Empty for a number outside 0 to 6.
std::string_view dictSectionHeading(int section);

// One entry as the writer takes it and the reader gives it back.
struct DictEntry {
  std::string headword;   // GBK
  std::string phonetics;  // codes of the phonetic screen face, without brackets
  std::array<std::vector<std::string>, kDictSectionCount> sections;  // GBK lines, no line ends
};

// Library text of one entry, and back. Only the writer and the reader use these.
std::string formatDictEntry(const DictEntry& entry);
std::optional<DictEntry> parseDictEntry(std::string_view text);

// Heading lines of the chosen sections of an entry, each followed by the
// section's lines, every line ended by CR LF; sections without text and
// numbers outside 0 to 6 are left out.
std::string dictDetailText(const DictEntry& entry, std::span<const int> sections);

class DictObject {
 public:
  DictObject();
  virtual ~DictObject();
  DictObject(const DictObject&) = delete;
  DictObject& operator=(const DictObject&) = delete;

  DictKind kind() const { return m_kind; }

  // Remembers the two paths (GBK, '\' or '/', letter case of existing files ignored).
  void init(std::string_view idxPath, std::string_view libPath);
  // 0 when both files are there and sound, -1 otherwise (nothing stays open).
  int open();
  void close();
  bool isOpen() const;
  int entryCount() const;

  // Looks the text up: blanks around it and anything after a zero byte are
  // ignored, ASCII letter case too (an entry spelled exactly so wins over one
  // that differs only in case). -1 when absent or unreadable, otherwise the
  // number of sections with text. The entry stays for the calls below.
  int search(std::string_view text);
  bool hasEntry() const { return m_entry.has_value(); }
  // Lines of a section of the last entry (0 when there is none or no search hit).
  int sectionCount(int section) const;
  const std::string& headword() const;
  // "[codes]", "[]" when the entry has none.
  std::string phonetics() const;
  // The meaning lines joined by one blank, so it fits one record field.
  std::string meaning() const;
  // The chosen sections of the last entry (dictDetailText); the same text is
  // kept as the object's text buffer. Returns its length in bytes.
  int detail(std::span<const int> sections, std::string& out);
  const std::string& text() const { return m_text; }

  // A lookup that leaves the last search as it was (quick meaning lookups
  // must not change what the detail panes show).
  std::optional<DictEntry> lookup(std::string_view text) const;
  // Only the phonetic codes of the entry (without brackets): reads the
  // headword and phonetics lines alone, so a bulk import pays one small read
  // per word. Damage later in the entry goes unnoticed here.
  std::optional<std::string> lookupPhonetics(std::string_view text) const;

 protected:
  explicit DictObject(DictKind kind);

 private:
  std::optional<std::size_t> findRecord(std::string_view text) const;
  std::optional<DictEntry> readEntry(std::size_t record) const;

  const std::uint8_t* recordAt(std::size_t i) const;
  bool readLibrary(std::uint64_t offset, std::size_t length, char* out) const;
  bool readEntryHead(std::uint64_t offset, std::size_t length, char* out) const;

  DictKind m_kind;
  QString m_idxPath, m_libPath;
  // The index is mapped read-only and searched in place; the library is read
  // entry by entry through its descriptor.
  const std::uint8_t* m_map = nullptr;
  std::size_t m_mapBytes = 0;
  std::uint32_t m_count = 0;
  std::uint64_t m_libSize = 0;
  int m_libFd = -1;
  // Where the last search ended: the next one gallops on from there when its
  // text comes later (searches change nothing else, hence mutable).
  mutable std::size_t m_lastHit = 0;
  // A block of the library read ahead for entry heads looked up in order.
  static constexpr std::uint64_t kNoRead = ~std::uint64_t{0};
  mutable std::vector<char> m_ahead;
  mutable std::uint64_t m_aheadAt = 0;
  mutable std::uint64_t m_lastHead = kNoRead;
  std::optional<DictEntry> m_entry;
  std::array<int, kDictSectionCount> m_counts{};
  std::string m_text;
};

class ExpDictObject final : public DictObject {
 public:
  ExpDictObject() : DictObject(DictKind::Phrase) {}
};

// The common library's calls, kept under their names.
void vcInitDictObject(DictObject& dict, std::string_view idxPath, std::string_view libPath);
void vcInitExpDictObject(ExpDictObject& dict, std::string_view idxPath, std::string_view libPath);
int vcCmOpenDict(DictObject& dict);
int vcCmOpenExpDict(ExpDictObject& dict);
void vcCmCloseDict(DictObject& dict);
void vcCmCloseExpDict(ExpDictObject& dict);
// -1 absent, otherwise the number of sections with text; counts in the object.
int vcCmSearchWord(DictObject& dict, std::string_view word);
int vcCmSearchExp(ExpDictObject& dict, std::string_view phrase);
// Sections of the last entry into buffer, each after its heading; bytes written.
int vcCmGetDetail(DictObject& dict, std::string& buffer, std::span<const int> sections);
int vcCmGetDetailExp(ExpDictObject& dict, std::string& buffer, std::span<const int> sections);
// 1 when the word is known: meaning (one line) and phonetics ("[codes]");
// 0 otherwise, both empty. The last search stays as it was.
int vcCmGetDictMeanAndPron(DictObject& dict, std::string_view word, std::string& meaning,
                           std::string& phonetics);
// The phrase's meaning (one line); its length, 0 when unknown.
int vcCmGetDictExpMean(ExpDictObject& dict, std::string_view phrase, std::string& meaning);
// The word's phonetics "[codes]" and their length; an unknown word gives 0
// and "[]", so a record written with it stays well formed.
int vcCmGetDictPron(DictObject& dict, std::string_view word, std::string& phonetics);

}  // namespace ktcomm
