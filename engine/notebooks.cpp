#include "engine/notebooks.h"

#include "common/dictionary.h"
#include "common/text.h"
#include "engine/booklib.h"
#include "engine/collections_files.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "platform/names.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace corvex {

namespace notes {

VcMessage message(const char* utf8Text) { return message(utf8Text, QStringLiteral("澄心记 2003")); }
VcMessage message(const char* utf8Text, const QString& title) {
  return VcMessage{QString::fromUtf8(utf8Text), title};
}

std::string GetLibRecordWord(std::span<const std::uint8_t> lib, std::int32_t position) {
  if (position < 0 || static_cast<std::size_t>(position) + 1 >= lib.size()) return {};
  const std::size_t from = static_cast<std::size_t>(position) + 1;
  const std::size_t len = std::min(booklib::kWordSpan, lib.size() - from);
  return booklib::getterWord(std::string_view(reinterpret_cast<const char*>(lib.data()) + from, len));
}

std::string wordKey(std::string_view word) {
  // The same folding as vcStrcmp: ASCII capitals to lower case, byte by byte.
  std::string key(word);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

int IsWordInIndexedLib(std::string_view word, std::span<const std::uint8_t> index,
                       std::span<const std::uint8_t> lib) {
  const std::string key = wordKey(word);
  for (std::int32_t pos : coll::i32Values(index))
    if (wordKey(GetLibRecordWord(lib, pos)) == key) return 1;
  return 0;
}

std::string_view recordText(std::span<const std::uint8_t> lib, std::int32_t position) {
  if (position < 0 || static_cast<std::size_t>(position) >= lib.size()) return {};
  const std::string_view all(reinterpret_cast<const char*>(lib.data()), lib.size());
  const std::size_t from = static_cast<std::size_t>(position) + 1;
  std::size_t end = all.find('$', from);
  if (end == std::string_view::npos) end = all.size();
  return all.substr(from, end - from);
}

std::string recordField(std::string_view text) {
  std::string out = lexor::sanitizeRecordText(text);
  // '$', '*' and line breaks are never the second byte of a double-byte
  // character, so they go even where a stray lead byte stands before them.
  for (char& c : out)
    if (c == '$' || c == '*' || c == '\r' || c == '\n') c = ' ';
  return out;
}

std::string recordPron(std::string_view pron) {
  if (pron.size() >= 2 && pron.front() == '[' && pron.back() == ']') pron = pron.substr(1, pron.size() - 2);
  // Appended piece by piece: in a Release build GCC takes '"[" + text' (a
  // literal before a temporary string) for an overlapping copy (-Wrestrict).
  const std::string text = lexor::sanitizeRecordText(pron);
  std::string out;
  out.reserve(text.size() + 2);
  out += '[';
  out += text;
  out += ']';
  return out;
}

QString indexPath(int n) { return coll::pathOf(QStringLiteral("note%1").arg(n)); }
QString libPath(int n) { return coll::pathOf(QStringLiteral("note%1.lib").arg(n)); }
QString tagPath(int n) { return coll::pathOf(QStringLiteral("note%1.tag").arg(n)); }
QString indexPath(std::string_view name) { return coll::pathOf(name); }
QString libPath(std::string_view name) { return coll::pathOf(std::string(name) + ".lib"); }
QString tagPath(std::string_view name) { return coll::pathOf(std::string(name) + ".tag"); }

std::vector<std::uint8_t> blankTagFile(std::size_t words) {
  return std::vector<std::uint8_t>((kTagHeaderLongs + words) * 4, 0);
}

void addEmptyNotebook(coll::ReplaceSet& set, const QString& index, const QString& lib, const QString& tags) {
  set.add(index, {});
  set.add(lib, lexor::Bytes{'$'});
  set.add(tags, blankTagFile(0));
}

int emptyNotebook(const QString& index, const QString& lib, const QString& tags) {
  coll::ReplaceSet set;  // holds the folder's lock: nothing changes while another program saves there
  addEmptyNotebook(set, index, lib, tags);
  return set.commit() ? 0 : -3;
}

}  // namespace notes

using namespace notes;

namespace {

NotesState& st() { return engine().collections.notes; }

int appendBlankTags(const QString& tags, int count) {
  if (count < 0) return -1;
  // The look for the file and the save are one change: another program's
  // tags made in between would be written over.
  const lexor::FolderLock lock = coll::lockFolderOf(tags);
  if (!lock.locked()) return -1;
  if (!coll::exists(tags)) return coll::replaceFile(tags, blankTagFile(static_cast<std::size_t>(count))) ? 0 : -1;
  return coll::appendFile(tags, std::vector<std::uint8_t>(static_cast<std::size_t>(count) * 4, 0), false) ? 0 : -1;
}

// Appends records to a notebook's library and index together, in one save
// however many there are, with a blank tag for each; each entry is the
// position of the library's last '$' before its record. A missing library is
// started when allowed (vcFullAppendNotebook), else refused. The folder's lock
// is held from the first read to the commit: another program appending to the
// same notebook meanwhile (the test centre its wrong words) loses nothing.
VcReport appendRecords(const QString& lib, const QString& index, const QString& tags,
                       std::span<const std::string> records, bool startMissingLibrary) {
  VcReport r;
  const lexor::FolderLock lock = coll::lockFolderOf(lib);
  if (!lock.locked()) {
    r.result = -1;
    r.messages.push_back(message("笔记本词库写错误."));
    return r;
  }
  lexor::Bytes libBytes{'$'};
  if (coll::exists(lib)) {
    auto got = coll::readAll(lib);
    if (!got || got->empty()) {
      r.result = -1;
      r.messages.push_back(message("笔记本词库打不开."));
      return r;
    }
    libBytes = std::move(*got);
  } else if (!startMissingLibrary) {
    r.result = -1;
    r.messages.push_back(message("笔记本词库打不开."));
    return r;
  }
  lexor::Bytes indexBytes;
  if (coll::exists(index)) {
    auto got = coll::readAll(index);
    if (!got) {
      r.result = -1;
      r.messages.push_back(message("笔记本文件打不开."));
      return r;
    }
    indexBytes = std::move(*got);
    indexBytes.resize(indexBytes.size() / 4 * 4);
  }
  lexor::RecordWriter w;
  for (const std::string& record : records) {
    w.i32(static_cast<std::int32_t>(libBytes.size()) - 1);
    libBytes.insert(libBytes.end(), record.begin(), record.end());
  }
  indexBytes.insert(indexBytes.end(), w.data().begin(), w.data().end());
  coll::ReplaceSet set;
  set.add(lib, std::move(libBytes));
  set.add(index, std::move(indexBytes));
  // The tags go in the same set. A tag file that cannot be read keeps the
  // words without their tags; the repair at exit fits them.
  std::optional<lexor::Bytes> tagBytes = coll::exists(tags) ? coll::readAll(tags) : blankTagFile(0);
  if (tagBytes) {
    tagBytes->resize(tagBytes->size() + records.size() * 4, 0);
    set.add(tags, std::move(*tagBytes));
  }
  if (!set.commit()) {
    r.result = -1;
    r.messages.push_back(message("笔记本词库写错误."));
    return r;
  }
  if (!tagBytes) r.messages.push_back(message("笔记本标志文件写失败"));
  return r;
}

}  // namespace

QStringList VcReport::texts() const {
  QStringList out;
  for (const auto& m : messages) out << m.text;
  return out;
}

int vcCreateNoteBook() {
  coll::ReplaceSet set;
  for (int n = 0; n <= 12; ++n) set.add(libPath(n), lexor::Bytes{'$'});
  return set.commit() ? 0 : -3;
}

int vcCreateMissingNoteBooks() {
  // The look and the save are one change: a notebook another program makes
  // in between is not written over.
  const lexor::FolderLock lock = coll::lockFolderOf(libPath(0));
  if (!lock.locked()) return -3;
  coll::ReplaceSet set;
  bool missing = false;
  for (int n = 0; n <= 12; ++n) {
    if (coll::exists(libPath(n))) continue;
    set.add(libPath(n), lexor::Bytes{'$'});
    missing = true;
  }
  return !missing || set.commit() ? 0 : -3;
}

int vcSetCurNoteBook(std::string_view name) {
  st().curIndex = std::string(name);
  st().curLib = std::string(name) + ".lib";
  return 0;
}

VcReport vcAppendNoteBook(ktcomm::DictObject& dict, std::string_view word, std::string_view meaning) {
  const NoteWord one{std::string(word), std::string(meaning)};
  return vcAppendNoteBookWords(dict, std::span<const NoteWord>(&one, 1));
}

VcReport vcAppendNoteBookWords(ktcomm::DictObject& dict, std::span<const NoteWord> words,
                               const std::function<void(int)>& progress) {
  if (words.empty()) return {};
  std::vector<std::string> records;
  records.reserve(words.size());
  for (const NoteWord& w : words) {
    if (progress && records.size() % 64 == 0) progress(static_cast<int>(records.size()));
    std::string pron;
    ktcomm::vcCmGetDictPron(dict, w.word, pron);
    records.push_back(recordField(w.word) + recordPron(pron) + recordField(coll::firstLine(w.meaning)) + "$");
  }
  return appendRecords(coll::pathOf(st().curLib), indexPath(st().curIndex), tagPath(st().curIndex), records,
                       false);
}

VcReport vcFullAppendNotebook(std::string_view path, std::string_view word, std::string_view meaning,
                              std::string_view pron) {
  std::string trimmed(meaning);
  ktcomm::StrongRtrim(trimmed);
  const std::string record = recordField(word) + recordPron(pron) + recordField(trimmed) + "$";
  return appendRecords(libPath(path), indexPath(path), tagPath(path), std::span<const std::string>(&record, 1), true);
}

int vcAppendBlankNoteTags(int count) { return appendBlankTags(tagPath(st().curIndex), count); }

int vcFullAppendBlankNoteTags(std::string_view path, int count) {
  return appendBlankTags(tagPath(path), count);
}

int vcDeleteNoteBook() {
  return emptyNotebook(indexPath(st().curIndex), coll::pathOf(st().curLib), tagPath(st().curIndex));
}

VcReport vcMergeNoteBook(int deleteSource, std::string_view source, std::string_view dest) {
  VcReport r;
  auto fail = [&](const char* text) {
    r.result = -1;
    r.messages.push_back(message(text));
    return r;
  };
  // Both notebooks are read and written under one hold of the folder's lock.
  const lexor::FolderLock lock = coll::lockFolderOf(indexPath(dest));
  if (!lock.locked()) return fail("笔记本词库写错误.");
  auto sIndex = coll::readAll(indexPath(source));
  std::optional<lexor::Bytes> dIndex = coll::exists(indexPath(dest)) ? coll::readAll(indexPath(dest))
                                                                      : std::optional<lexor::Bytes>(lexor::Bytes{});
  if (!sIndex || !dIndex) return fail("笔记本文件打开错误!");
  auto sLib = coll::readAll(libPath(source));
  std::optional<lexor::Bytes> dLib = coll::exists(libPath(dest)) ? coll::readAll(libPath(dest))
                                                                 : std::optional<lexor::Bytes>(lexor::Bytes{'$'});
  if (!sLib || !dLib || sLib->empty() || dLib->empty()) return fail("笔记本词库文件打开错误!");
  auto sTags = coll::readAll(tagPath(source));
  std::optional<lexor::Bytes> dTags = coll::exists(tagPath(dest)) ? coll::readAll(tagPath(dest))
                                                                  : std::optional<lexor::Bytes>(blankTagFile(0));
  const std::size_t header = kTagHeaderLongs * 4;
  if (!sTags || !dTags || sTags->size() < header || dTags->size() < header) return fail("笔记本标志文件打开错误!");

  const std::int32_t shift = static_cast<std::int32_t>(dLib->size()) - 1;
  dLib->insert(dLib->end(), sLib->begin() + 1, sLib->end());
  std::vector<std::int32_t> entries = coll::i32Values(*sIndex);
  for (auto& e : entries) e += shift;
  dIndex->resize(dIndex->size() / 4 * 4);
  const lexor::Bytes moved = coll::i32Bytes(entries);
  dIndex->insert(dIndex->end(), moved.begin(), moved.end());
  dTags->insert(dTags->end(), sTags->begin() + static_cast<std::ptrdiff_t>(header), sTags->end());
  coll::ReplaceSet set;
  set.add(libPath(dest), std::move(*dLib));
  set.add(indexPath(dest), std::move(*dIndex));
  set.add(tagPath(dest), std::move(*dTags));
  // A source emptied by the merge is emptied in the same set: no kill leaves
  // its words in both notebooks.
  const bool intoItself = indexPath(source) == indexPath(dest);
  if (deleteSource && !intoItself) addEmptyNotebook(set, indexPath(source), libPath(source), tagPath(source));
  if (!set.commit()) return fail("笔记本词库写错误.");
  if (deleteSource && intoItself) emptyNotebook(indexPath(source), libPath(source), tagPath(source));
  if (deleteSource) vcSetCurNoteBook(source);
  return r;
}

int vcCopyNoteBook(std::string_view source, std::string_view dest) {
  // The target gets all three files or keeps its own: a file the source lacks
  // is given as empty (no words, library "$", tags for the index's words), so
  // no old file of the target is left beside the copied ones.
  // The source's three files are of one save, and the target is written
  // before another program changes either (one folder, the user's).
  const lexor::FolderLock lock = coll::lockFolderOf(indexPath(dest));
  if (!lock.locked()) return -3;
  auto read = [](const QString& path, lexor::Bytes missing) -> std::optional<lexor::Bytes> {
    if (!coll::exists(path)) return missing;
    return coll::readAll(path);
  };
  auto index = read(indexPath(source), {});
  auto lib = read(libPath(source), lexor::Bytes{'$'});
  if (!index || !lib) return -3;
  auto tags = read(tagPath(source), blankTagFile(index->size() / 4));
  if (!tags) return -3;
  coll::ReplaceSet set;
  set.add(tagPath(dest), std::move(*tags));
  set.add(libPath(dest), std::move(*lib));
  set.add(indexPath(dest), std::move(*index));
  return set.commit() ? 0 : -3;
}

int vcIfWordInNotebook(int n, std::string_view word) {
  const lexor::FolderLock lock = coll::lockFolderOf(indexPath(n), lexor::FolderLock::Mode::Shared);
  auto index = coll::readAll(indexPath(n));
  auto lib = coll::readAll(libPath(n));
  if (!index || !lib) return 0;
  return IsWordInIndexedLib(word, *index, *lib);
}

int vcTmpGetNoteBookWordNum(std::string_view path) {
  return std::max(booklib::indexWordCount(indexPath(path)), 0);
}

int vcGetNoteWordPriority(std::int32_t tag) { return static_cast<int>(static_cast<std::uint32_t>(tag) >> 24); }

void vcSetNoteWordPriority(std::int32_t& tag, int value) {
  const std::uint32_t t = (static_cast<std::uint32_t>(tag) & 0x00FFFFFFu) |
                          ((static_cast<std::uint32_t>(value) & 0xFFu) << 24);
  tag = static_cast<std::int32_t>(t);
}

int vcReadNoteBookIndex(std::vector<std::uint8_t>& buffer) {
  const QString path = coll::pathOf(QStringLiteral("notebook.idx"));
  if (!coll::exists(path)) return -1;
  auto bytes = coll::readAll(path);
  if (!bytes) return -2;
  buffer = std::move(*bytes);
  return 0;
}

}  // namespace corvex
