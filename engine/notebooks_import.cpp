// Importing two-line text files into notebooks, checking such files, and the
// evaluation notebook drawn from the meaning library.
#include "common/dictionary.h"
#include "common/text.h"
#include "engine/collections_files.h"
#include "engine/notebooks.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "engine/userfile.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/services.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <optional>

namespace corvex {

using namespace notes;

namespace {

// Import limits: the longest word and meaning line kept (line end included).
// A longer line is cut between characters and the rest of it is dropped, so a
// long meaning never turns into a word of its own.
struct ImportRules {
  std::size_t wordRead;
  std::size_t meaningRead;
  std::size_t meaningCut;
  bool replace;
  bool warnSize;  // notebooks are slow beyond kWarnWords; a book is not
};
constexpr ImportRules kReplaceRules{97, 97, 90, true, true};
constexpr ImportRules kAppendRules{137, 147, 150, false, true};
constexpr ImportRules kBookRules{97, 97, 90, true, false};
constexpr std::size_t kLookedUpMeaningCut = 150;
constexpr int kWarnWords = 4000;

// Reads a text file as a text-mode stream: CR LF counts as one line end.
class LineReader {
 public:
  explicit LineReader(std::span<const std::uint8_t> bytes) {
    m_text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      m_text.push_back(static_cast<char>(bytes[i]));
    }
  }
  // The next line, cut to fit maxBytes with its line end, never inside a
  // double-byte character; the rest of the line is skipped.
  std::optional<std::string> next(std::size_t maxBytes) {
    if (m_pos >= m_text.size()) return std::nullopt;
    std::size_t end = m_text.find('\n', m_pos);
    const bool ended = end != std::string::npos;
    if (!ended) end = m_text.size();
    const std::string_view line(m_text.data() + m_pos, end - m_pos);
    const std::size_t keep = lexor::gbkCutLength(line, maxBytes > 0 ? maxBytes - 1 : 0);
    std::string out(line.substr(0, keep));
    if (ended) out.push_back('\n');
    m_pos = ended ? end + 1 : end;
    return out;
  }
  // The next piece of at most maxBytes bytes (its line end included): the
  // rest of a longer line is the next piece.
  std::optional<std::string> nextPiece(std::size_t maxBytes) {
    if (m_pos >= m_text.size()) return std::nullopt;
    std::size_t end = m_pos;
    while (end < m_text.size() && end - m_pos < maxBytes) {
      if (m_text[end++] == '\n') break;
    }
    std::string piece = m_text.substr(m_pos, end - m_pos);
    m_pos = end;
    return piece;
  }
  std::size_t pos() const { return m_pos; }
  void seek(std::size_t pos) { m_pos = pos; }

 private:
  std::string m_text;
  std::size_t m_pos = 0;
};

std::string trimmed(std::string s) {
  ktcomm::Ltrim(s);
  ktcomm::StrongRtrim(s);
  return s;
}

// A user's text file as GBK bytes, whatever it was saved as (UTF-8 or GBK).
lexor::Bytes asGbk(const lexor::Bytes& bytes) {
  const std::string text =
      lexor::userTextToGbk(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return lexor::Bytes(text.begin(), text.end());
}

// Imports the text's words into the current notebook; into `made` only
// (nothing written) when given. `text` is nothing when the file could not be read.
VcReport importText(ktcomm::DictObject& dict, std::optional<lexor::Bytes> text, const ImportRules& rules,
                    TextSource source, ImportedWords* made = nullptr, const ImportAids& aids = {}) {
  VcReport r;
  LinesNotTaken dropped;
  const NotesState& cur = engine().collections.notes;
  const QString libFile = coll::pathOf(cur.curLib);
  const QString indexFile = indexPath(cur.curIndex);
  auto fail = [&](VcMessage m) {
    r.result = -1;
    r.messages.push_back(std::move(m));
    return r;
  };
  if (!text) return fail(message("要装入的文件打不开."));
  if (source == TextSource::UserFile) *text = asGbk(*text);
  // The words are made first; the notebook appended to is read only once
  // they are, under the folder's lock, held to the commit (see below).
  struct Found {
    std::string word, pron, meaning;
  };
  std::vector<Found> found;
  int count = 0;

  // A missing meaning: the meaning library, the word dictionary, then the
  // phrase dictionary (a phrase is in none of the others). False when none
  // has one; the meaning is then empty.
  const auto lookUp = [&](const std::string& word, std::string& meaning, std::string& pron) {
    meaning.clear();
    const bool found = vcGetExplainFromMeanLib(word, meaning) >= 0 ||
                       ktcomm::vcCmGetDictMeanAndPron(dict, word, meaning, pron) > 0 ||
                       (aids.phrases && ktcomm::vcCmGetDictExpMean(*aids.phrases, word, meaning) > 0);
    if (!found) meaning.clear();
    meaning = std::string(coll::firstLine(meaning));
    meaning.resize(lexor::gbkCutLength(meaning, kLookedUpMeaningCut));
    return found;
  };
  LineReader in(*text);
  for (;;) {
    auto wordLine = in.next(rules.wordRead);
    if (!wordLine) break;
    const std::size_t afterWord = in.pos();
    auto meaningLine = in.next(rules.meaningRead);
    const bool last = !meaningLine;
    const std::string word = trimmed(*wordLine);
    std::string meaning = trimmed(meaningLine.value_or(std::string()));
    meaning.resize(lexor::gbkCutLength(meaning, rules.meaningCut));
    std::string pron;
    if (!ktcomm::IsEnglishWord(word)) {
      // Blank lines between the pairs are no loss; other text is.
      if (!word.empty()) ++dropped.notEnglish;
      in.seek(afterWord);  // the meaning line may be the next word
      if (last) break;
      continue;
    }
    if (ktcomm::IsEnglishWord(meaning)) {
      // A word without a meaning line: the next line is a word of its own.
      in.seek(afterWord);
      if (!lookUp(word, meaning, pron)) {
        ++dropped.noMeaning;
        continue;
      }
    } else if (meaning.empty()) {
      // An empty meaning line, or none at the end of the file: the meaning is
      // looked up as for a missing one, and the word stays even without it.
      lookUp(word, meaning, pron);
    }
    found.push_back({word, std::move(pron), std::move(meaning)});
    ++count;
  }
  // The phonetics, looked up in the dictionary's order so that the look-ups
  // go forwards through it (a word file in no order would cost a search and
  // a read in another part of the dictionary per word); the records stay in
  // the file's order.
  std::vector<std::string> words;
  words.reserve(found.size());
  for (const Found& f : found) words.push_back(f.word);
  inDictionaryOrder(words, [&](std::size_t i) {
    if (found[i].pron.empty()) ktcomm::vcCmGetDictPron(dict, found[i].word, found[i].pron);
  });
  std::vector<std::string> records;
  records.reserve(found.size());
  for (const Found& f : found) records.push_back(recordField(f.word) + recordPron(f.pron) + recordField(f.meaning) + "$");
  found.clear();

  // From the read of the notebook to the commit: words another program
  // appends to it meanwhile (the test centre its wrong words) are kept.
  std::optional<lexor::FolderLock> lock;
  if (!made) {
    lock.emplace(QFileInfo(libFile).absolutePath());
    if (!lock->locked()) return fail(message("笔记本词库写错误."));
  }
  lexor::Bytes lib{'$'};
  lexor::Bytes index;
  if (!rules.replace) {
    auto got = coll::readAll(libFile);
    if (!got) return fail(message("笔记本词库打不开."));
    if (!got->empty()) lib = std::move(*got);
    if (coll::exists(indexFile)) {
      auto idx = coll::readAll(indexFile);
      if (!idx) return fail(message("笔记本文件打不开."));
      index = std::move(*idx);
      index.resize(index.size() / 4 * 4);
    }
  }
  lexor::RecordWriter entries(records.size() * 4);
  for (const std::string& record : records) {
    entries.i32(static_cast<std::int32_t>(lib.size()) - 1);
    lib.insert(lib.end(), record.begin(), record.end());
  }
  index.insert(index.end(), entries.data().begin(), entries.data().end());

  if (made) {
    made->lib = std::move(lib);
    made->index = std::move(index);
  } else {
    // The tags change in the same transaction: a replaced notebook gets new
    // blank tags, an appended one blank tags for its new words.
    const QString tags = tagPath(cur.curIndex);
    lexor::Bytes tagBytes = blankTagFile(static_cast<std::size_t>(count));
    if (!rules.replace && coll::exists(tags)) {
      auto old = coll::readAll(tags);
      if (!old) return fail(message("笔记本标志文件写失败"));
      tagBytes = std::move(*old);
      tagBytes.resize(tagBytes.size() + static_cast<std::size_t>(count) * 4, 0);
    }
    coll::ReplaceSet set;
    set.add(libFile, std::move(lib));
    set.add(indexFile, std::move(index));
    set.add(tags, std::move(tagBytes));
    if (!set.commit()) return fail(message("笔记本词库写错误."));
  }
  if (rules.warnSize && count >= kWarnWords)
    r.messages.push_back(message("您装入笔记本中的单词数最好不要超过4000 个。否则也许会不能用"));
  r.result = count;
  if (aids.notTaken) *aids.notTaken = dropped;
  return r;
}

VcReport importFile(ktcomm::DictObject& dict, std::string_view textPath, const ImportRules& rules,
                    TextSource source, ImportedWords* made = nullptr, const ImportAids& aids = {}) {
  // The learner's own file, wherever he keeps it, is read as it is: nothing
  // in its folder is recovered (a journal there is not the suite's). The
  // transfer file is a record of the user folder.
  std::optional<lexor::Bytes> text;
  if (source == TextSource::UserFile) {
    if (lexor::ReadResult r = lexor::readChosenFile(coll::pathOf(textPath), kMaxRecordFileBytes)) text = std::move(r.data);
  } else {
    text = coll::readAll(coll::pathOf(textPath));
  }
  return importText(dict, std::move(text), rules, source, made, aids);
}

// Line number of the first examined line (pieces of at most 99 bytes) holding
// a byte of 0x80 or above; every line, or only lines 1, 3, 5...
int checkFormat(std::string_view path, bool everyLine) {
  auto bytes = coll::readAll(coll::pathOf(path));
  if (!bytes) return -1;
  LineReader in(asGbk(*bytes));
  int number = 0;
  while (auto line = in.nextPiece(99)) {
    ++number;
    if (!everyLine && number % 2 == 0) continue;
    for (char c : *line)
      if (static_cast<unsigned char>(c) >= 0x80) return number;
  }
  return 0;
}

}  // namespace

namespace notes {
void inDictionaryOrder(std::span<const std::string> words, const std::function<void(std::size_t)>& lookUp) {
  std::vector<std::string> keys;
  keys.reserve(words.size());
  for (const std::string& w : words) keys.push_back(lexor::gbkToLowerAscii(w));
  std::vector<std::size_t> order(words.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The index's order: ASCII letters lowered, then the bytes as they are.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (const int c = keys[a].compare(keys[b]); c != 0) return c < 0;
    if (const int c = words[a].compare(words[b]); c != 0) return c < 0;
    return a < b;
  });
  for (std::size_t i : order) lookUp(i);
}

VcReport importWordFile(ktcomm::DictObject& dict, std::string_view textPath, TextSource source, ImportedWords& out) {
  return importFile(dict, textPath, kBookRules, source, &out);
}

VcReport importWordText(ktcomm::DictObject& dict, lexor::Bytes text, TextSource source, ImportedWords& out) {
  return importText(dict, std::move(text), kBookRules, source, &out);
}
}  // namespace notes

VcReport vcConvertFileToNoteBook(ktcomm::DictObject& dict, std::string_view textPath, TextSource source,
                                 const ImportAids& aids) {
  return importFile(dict, textPath, kReplaceRules, source, nullptr, aids);
}

VcReport vcAppendFileToNoteBook(ktcomm::DictObject& dict, std::string_view textPath, TextSource source,
                                const ImportAids& aids) {
  return importFile(dict, textPath, kAppendRules, source, nullptr, aids);
}


int vcCheckFileFormat(std::string_view path) { return checkFormat(path, false); }
int vcCheckFileFormatNoMean(std::string_view path) { return checkFormat(path, true); }

VcReport vcGenNote50ForEvaluate(int count) {
  // Meaning library records: a 64-byte word and a 160-byte meaning, zero-padded.
  constexpr std::size_t kRecord = 224, kWord = 64, kMeaning = 160;
  VcReport r;
  auto lib = coll::readAll(coll::pathOf(QStringLiteral("../dictlib/wm20000.idx")));
  if (!lib) {
    r.result = -1;
    return r;
  }
  const std::size_t records = lib->size() / kRecord;
  // Distinct records, drawn without replacement, so the draw always ends even
  // when more words are asked for than the library holds.
  std::vector<std::uint32_t> order(records);
  std::iota(order.begin(), order.end(), 0u);
  const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), records);
  lexor::IRandom& random = lexor::rng();
  for (std::size_t i = 0; i < want; ++i) {
    std::swap(order[i], order[i + random.below(static_cast<std::uint32_t>(records - i))]);
    const lexor::RecordReader rec(lib->data() + order[i] * kRecord, kRecord);
    const std::string word = rec.cstr(0, kWord).value_or("");
    const std::string meaning = rec.cstr(kWord, kMeaning).value_or("");
    VcReport one = vcFullAppendNotebook("note50", word, meaning, "[]");
    r.messages.insert(r.messages.end(), one.messages.begin(), one.messages.end());
    if (one.result < 0) break;
  }
  r.result = static_cast<int>(records);
  return r;
}

}  // namespace corvex
