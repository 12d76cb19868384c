#include "data/lib/datacheck.h"

#include "data/lib/examplepairs.h"

#include "data/lib/dictbuild.h"
#include "data/lib/phonemes.h"
#include "data/lib/selection.h"

#include "common/dictionary.h"
#include "engine/booklib.h"
#include "engine/phonetics.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_text_sentence.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <map>
#include <random>
#include <unordered_map>
#include <unordered_set>

namespace databuild {

namespace {

constexpr std::size_t kExamplesShown = 5;

struct KindInfo {
  CheckKind kind;
  const char* name;
  bool mustBeZero;
};

const KindInfo kKinds[kCheckKinds] = {
    {CheckKind::Phonetic, "phonetics: source notation left in, no stress, other alphabet", true},
    {CheckKind::RelatedObscene, "related words: obscenities and slurs", true},
    {CheckKind::SexualSense, "book records: sexual or insulting senses", true},
    {CheckKind::ObsceneExample, "examples: obscenities", true},
    {CheckKind::BlockedHeadword, "headwords: obscenities and slurs", true},
    {CheckKind::UnlabelledSpecialist, "meanings: specialist sense without its field", false},
    {CheckKind::BareLetter, "English explanations: bare part-of-speech letter", true},
    {CheckKind::CrossReference, "English explanations: cross-reference only", true},
    {CheckKind::Fragment, "examples: fragments", false},
    {CheckKind::NotBlankable, "cloze: examples the drill cannot blank", true},
    {CheckKind::PhraseCloze, "cloze: phrase sentences with Chinese left in or no blank", true},
    {CheckKind::Inflection, "headwords: inflected form beside its lemma", true},
    {CheckKind::NotAWord, "headwords: not a word (abbreviation, misspelling, name)", true},
    {CheckKind::MultiWord, "headwords: several words", true},
    {CheckKind::Capitals, "headwords: common word in capitals", true},
    {CheckKind::LowerCaseName, "headwords: month or day in lower case", true},
    {CheckKind::SoundDiffers, "sound: spoken phonemes differ from the phonetic shown", true},
    {CheckKind::SchoolTopic, "examples: school-book words' examples that break the topic rule", true},
    {CheckKind::SchoolEnglishOther, "English explanations: school words' first of another part of speech or the old dictionary's", true},
    {CheckKind::SchoolNoEnglish, "English explanations: school words without one", true},
    {CheckKind::SpellingLead, "spellings: records whose leading spelling is not the table's", true},
    {CheckKind::TablePhonetic, "phonetics: heteronyms not of their main sense's part of speech", true},
};

std::string utf8(std::string_view gbk) { return lexor::fromGbk(gbk).toStdString(); }

bool hasHighByte(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

class Counter {
 public:
  explicit Counter(DataCheck& out) : m_out(out) {}
  void mark(CheckKind k) { m_out.rows[static_cast<std::size_t>(k)].checked = true; }
  void add(CheckKind k, const std::string& word, std::string_view detail = {}) {
    CheckRow& r = m_out.rows[static_cast<std::size_t>(k)];
    ++r.count;
    if (r.examples.size() < kExamplesShown) r.examples.push_back(detail.empty() ? word : word + ": " + std::string(detail));
  }

 private:
  DataCheck& m_out;
};

struct BookWordRecord {
  std::string word, pron, meaning;  // pron without brackets; word ASCII, meaning GBK
};

bool readBook(const QString& base, std::vector<BookWordRecord>& out, QString* error) {
  // The index is read through the name as given (the engine's user-book path).
  const std::string name = QFile::encodeName(base).toStdString();
  const int oldFlag = corvex::engine().base.m_reviewNoteBookFlag;
  corvex::vcSetReviewNoteBookFlag(1);
  bool ok = corvex::vcOpenBookLib(name) > 0;
  const int n = ok ? corvex::vcOpenBookIdxAndReturnNum(name) : -1;
  std::vector<std::int32_t> index(static_cast<std::size_t>(std::max(n, 0)));
  ok = ok && n >= 0 && (n == 0 || corvex::vcReadBookIndex(index) == 0);
  corvex::vcCloseBookIdx();
  for (std::int32_t pos : index) {
    if (!ok) break;
    auto raw = corvex::booklib::readRecord(pos, corvex::booklib::kCommentSpan);
    if (!raw) {
      ok = false;
      break;
    }
    const corvex::booklib::BookRecord r = corvex::booklib::parseRecord(*raw);
    std::string pron = r.pron.size() >= 2 ? r.pron.substr(1, r.pron.size() - 2) : std::string();
    out.push_back({r.word, std::move(pron), r.meaning});
  }
  corvex::vcCloseBookLib();
  corvex::vcSetReviewNoteBookFlag(oldFlag);
  if (!ok && error) *error = QStringLiteral("cannot read the book %1").arg(base);
  return ok;
}

bool allCapitals(std::string_view w) {
  int letters = 0;
  for (char c : w) {
    if (c >= 'a' && c <= 'z') return false;
    letters += c >= 'A' && c <= 'Z';
  }
  return letters >= 2;
}

void checkHeadword(const DataCheckInput& in, const std::string& word, const std::unordered_set<std::string>& book,
                   Counter& c) {
  if (word.find(' ') != std::string::npos) {
    c.add(CheckKind::MultiWord, word);
    return;
  }
  const std::string respelled = headwordSpelling(word, in.headwords);
  // A spelling the table leads is counted as its own kind.
  const bool tableLeads = in.headwords.leadSpelling && !in.headwords.leadSpelling(word).empty();
  if (respelled != word && !tableLeads) {
    c.add(allCapitals(word) ? CheckKind::Capitals : CheckKind::LowerCaseName, word, respelled);
    return;
  }
  if (!in.source) return;
  const Entry* e = in.source->find(word);
  if (!e) return;
  // The entry as the book spells it: the rule judges the word, not the
  // letter case the source happened to file it under.
  Entry as = *e;
  as.word = word;
  HeadwordRules rules = in.headwords;
  rules.blocked = nullptr;  // counted on its own
  switch (headwordFault(*in.source, as, book, rules)) {
    case HeadwordFault::Abbreviation:
    case HeadwordFault::NotAWord: c.add(CheckKind::NotAWord, word); break;
    case HeadwordFault::Inflection: c.add(CheckKind::Inflection, word); break;
    case HeadwordFault::AllCapitals: c.add(CheckKind::Capitals, word); break;
    default: break;
  }
}

// A sample line's sentence with the word put back for "～" (a capital
// written before it starts the word), its 【词义】 line split off.
std::string sampleSentence(std::string_view line, std::string_view word, std::string& hint) {
  std::string english;
  corvex::SplitClozeLine(line, english, hint);
  std::string out;
  for (std::size_t i = 0; i < english.size();) {
    if (english.compare(i, 2, "\xA1\xAB") == 0) {
      const char before = out.empty() ? 0 : out.back();
      const bool capital = !word.empty() && before >= 'A' && before <= 'Z' && (before == word[0] || before == word[0] - 32);
      out.append(capital ? word.substr(1) : word);
      i += 2;
    } else {
      out += english[i++];
    }
  }
  return out;
}

void checkEntry(const DataCheckInput& in, const std::string& word, const ktcomm::DictEntry& entry,
                const VerbForms* verbs, bool school, Counter& c) {
  const auto& english = entry.sections[ktcomm::SectionEnglish];
  // Counted by word, as a reader meets them: one bad line spoils the section.
  auto bare = std::find_if(english.begin(), english.end(), [](const std::string& l) { return bareLetterLine(l); });
  if (bare != english.end()) c.add(CheckKind::BareLetter, word, *bare);
  auto ref = std::find_if(english.begin(), english.end(), [](const std::string& l) { return crossReferenceLine(l); });
  if (ref != english.end()) c.add(CheckKind::CrossReference, word, *ref);
  const auto& ex = entry.sections[ktcomm::SectionExamples];
  for (std::size_t k = 0; k < ex.size(); k += 2) {
    const std::string& s = ex[k];
    const std::string_view second = k + 1 < ex.size() ? std::string_view(ex[k + 1]) : std::string_view();
    // A written pair (its second line a translation, not the word's meaning
    // marked 【词义】) passed its own rules when it was built; the fragment
    // test is for the lexical database's examples.
    static const std::string kMeaningMark = lexor::toGbk(QStringLiteral("【词义】"));
    const bool written = !second.empty() && !second.starts_with(kMeaningMark);
    if (!written && fragmentExample(s, word, second, verbs)) c.add(CheckKind::Fragment, word, s);
    // A written pair is judged as its own rules judge it: by what it says
    // around its word (ass the donkey, sex on a form).
    if (in.blockedText && in.blockedText(utf8(written ? withoutOwnWord(s, word) : s)))
      c.add(CheckKind::ObsceneExample, word, s);
    std::string blanked = s, answer;
    if (corvex::BlankWordInSentence(blanked, word, answer) <= 0) c.add(CheckKind::NotBlankable, word, s);
    if (school && keptOutTopic(withoutOwnWord(s, word))) c.add(CheckKind::SchoolTopic, word, s);
  }
  // The lexical database's sentences stand among the phrase lines, their
  // word's meaning (【词义】) after them.
  static const std::string kMeaningMark = lexor::toGbk(QStringLiteral("【词义】"));
  for (const std::string& p : entry.sections[ktcomm::SectionPhrases]) {
    std::string hint;
    const std::string s = sampleSentence(p, word, hint);
    if (!hint.starts_with(kMeaningMark)) continue;
    if (fragmentExample(s, word, hint, verbs)) c.add(CheckKind::Fragment, word, s);
    if (in.blockedText && in.blockedText(utf8(s))) c.add(CheckKind::ObsceneExample, word, s);
    if (school && keptOutTopic(withoutOwnWord(s, word))) c.add(CheckKind::SchoolTopic, word, s);
  }
  // Without examples the drill takes the phrase lines as its sentences, their
  // Chinese split off as the hint: what it shows must hold no Chinese and a
  // blank for the word.
  if (ex.empty())
    for (const std::string& p : entry.sections[ktcomm::SectionPhrases]) {
      std::string sentence, hint, answer;
      corvex::SplitClozeLine(p, sentence, hint);
      // Blanking takes every placeholder; a high byte left is Chinese.
      if (corvex::BlankWordInSentence(sentence, word, answer) <= 0 || hasHighByte(sentence))
        c.add(CheckKind::PhraseCloze, word, utf8(p));
    }
  if (in.blockedRelatedWord)
    for (const std::string& r : relatedWordsOf(entry.sections[ktcomm::SectionRelated]))
      if (in.blockedRelatedWord(r)) c.add(CheckKind::RelatedObscene, word, r);
}

}  // namespace

bool sampleBookWords(const QString& folder, unsigned seed, int count, QString& out, QString* error,
                     const QString& book) {
  const QDir dir(folder);
  // Folded word -> (its spelling and record, the books that hold it).
  std::map<std::string, std::pair<BookWordRecord, QStringList>> words;
  std::vector<std::string> bookOrder;  // folded words of `book` in its order
  for (const BookSpec& spec : shippedBooks()) {
    const QString base = dir.filePath(QStringLiteral("bdclib/") + QString::fromStdString(spec.id));
    if (!QFile::exists(base + QStringLiteral(".lib"))) continue;
    std::vector<BookWordRecord> records;
    if (!readBook(base, records, error)) return false;
    for (BookWordRecord& r : records) {
      if (QString::fromStdString(spec.id) == book) bookOrder.push_back(foldWord(r.word));
      auto& slot = words[foldWord(r.word)];
      if (slot.second.isEmpty()) slot.first = std::move(r);
      slot.second << QString::fromStdString(spec.id + ' ' + spec.title);
    }
  }
  ktcomm::DictObject dict;
  dict.init(QFile::encodeName(dir.filePath(QStringLiteral("dictlib/mivoec.idx"))).toStdString(),
            QFile::encodeName(dir.filePath(QStringLiteral("dictlib/mivoec.lib"))).toStdString());
  if (words.empty() || dict.open() != 0) {
    if (error) *error = QStringLiteral("no books or no word dictionary in %1").arg(folder);
    return false;
  }
  std::vector<const std::pair<BookWordRecord, QStringList>*> all;
  for (const auto& [folded, w] : words) all.push_back(&w);
  // The generator's sequence is fixed by the standard: the same seed gives
  // the same words on every system.
  std::mt19937 gen(seed);
  QStringList blocks;
  if (!book.isEmpty()) {
    if (bookOrder.empty()) {
      if (error) *error = QStringLiteral("no book %1 in %2").arg(book, folder);
      return false;
    }
    all.clear();
    for (const std::string& w : bookOrder) all.push_back(&words[w]);
  }
  for (int k = 0; k < count && !all.empty(); ++k) {
    const std::size_t pick = book.isEmpty() ? gen() % all.size() : 0;
    const auto& [rec, books] = *all[pick];
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(pick));
    const std::optional<ktcomm::DictEntry> e = dict.lookup(rec.word);
    auto first = [&](int section) {
      return e && !e->sections[static_cast<std::size_t>(section)].empty()
                 ? lexor::fromGbk(e->sections[static_cast<std::size_t>(section)].front())
                 : QStringLiteral("-");
    };
    QStringList related;
    if (e)
      for (const std::string& l : e->sections[ktcomm::SectionRelated]) related << lexor::fromGbk(l);
    QString block = QStringLiteral("%1. %2  [%3]  (%4)\n").arg(k + 1).arg(QString::fromStdString(rec.word),
                                                                   corvex::codesToIpa(rec.pron), books.join(QStringLiteral(", ")));
    block += QStringLiteral("   词义: %1\n").arg(first(ktcomm::SectionMeaning));
    block += QStringLiteral("   书中: %1\n").arg(lexor::fromGbk(rec.meaning));
    block += QStringLiteral("   英释: %1\n").arg(first(ktcomm::SectionEnglish));
    block += QStringLiteral("   例句: %1\n").arg(first(ktcomm::SectionExamples));
    block += QStringLiteral("   相关词: %1").arg(related.isEmpty() ? QStringLiteral("-") : related.join(QStringLiteral(" / ")));
    blocks << block;
  }
  dict.close();
  out = blocks.join(u'\n');
  return true;
}

bool fragmentExample(std::string_view s, std::string_view word, std::string_view sense, const VerbForms* verbs) {
  if (!exampleSentence(s, verbs)) return true;
  // A sentence begins with its subject; WordNet's examples often begin with
  // the adjective or verb itself ("grateful for the tree's shade", "absorb
  // the costs") or a verb whose subject is left out ("was sure she had seen
  // it"). A noun or an adverb may well begin a sentence.
  const std::size_t end = s.find(' ');
  const std::string first = foldWord(s.substr(0, end));
  if (s.empty() || s[0] < 'a' || s[0] > 'z') return false;
  const std::string w = foldWord(word);
  const std::string stem = w.size() > 3 && w.back() == 'e' ? w.substr(0, w.size() - 1) : w;
  // The part of speech of the sense line ("【词义】vt. 放弃" -> "vt").
  std::size_t p = 0;
  while (p < sense.size() && !(sense[p] >= 'a' && sense[p] <= 'z')) ++p;
  std::size_t q = p;
  while (q < sense.size() && sense[q] >= 'a' && sense[q] <= 'z') ++q;
  const std::string_view pos = sense.substr(p, q - p);
  const bool verbOrAdjective = pos == "v" || pos == "vt" || pos == "vi" || pos == "a" || pos == "adj";
  if (verbOrAdjective && first.starts_with(stem)) return true;
  for (std::string_view verb : {"was", "were", "is", "are", "be", "been", "has", "have", "had", "can", "could", "will", "would"})
    if (first == verb) return true;
  // A past without its subject ("answered with an unimpassioned defense").
  if (first.size() > 5 && first.ends_with("ed") && (!verbs || verbs->pastTense.count(first) != 0)) return true;
  return false;
}

bool specialistWithoutLabel(const Entry& e, std::string_view meaning) {
  // The record names a field: "[计]", or "【计】" as the build writes it (a record holds no '[').
  if (meaning.find('[') != std::string_view::npos || meaning.find("【") != std::string_view::npos) return false;
  std::string plain;
  std::vector<std::string> fieldTerms;
  std::string_view t = e.translation;
  while (!t.empty()) {
    const std::size_t nl = t.find('\n');
    std::string_view l = t.substr(0, nl);
    t = nl == std::string_view::npos ? std::string_view() : t.substr(nl + 1);
    while (!l.empty() && l.front() == ' ') l.remove_prefix(1);
    // An optional part of speech ("n. "), then an optional label ("[计] ").
    const std::size_t dot = l.find(". ");
    if (dot != std::string_view::npos && dot <= 5 &&
        std::all_of(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(dot), [](char c) { return c >= 'a' && c <= 'z'; }))
      l.remove_prefix(dot + 2);
    const std::size_t close = l.starts_with("[") ? l.find(']') : std::string_view::npos;
    if (close == std::string_view::npos || l.substr(1, close - 1) == "网络") {
      plain += std::string(l) + '\n';
      continue;
    }
    std::string_view rest = l.substr(close + 1);
    while (!rest.empty()) {
      std::size_t cut = rest.size(), skip = 0;
      for (std::string_view sep : {",", "，", ";", "；"}) {
        const std::size_t at = rest.find(sep);
        if (at < cut) cut = at, skip = sep.size();
      }
      std::string_view term = rest.substr(0, cut);
      while (!term.empty() && term.front() == ' ') term.remove_prefix(1);
      while (!term.empty() && term.back() == ' ') term.remove_suffix(1);
      if (term.size() >= 6) fieldTerms.emplace_back(term);  // two characters at least
      rest = cut == rest.size() ? std::string_view() : rest.substr(cut + skip);
    }
  }
  for (const std::string& term : fieldTerms)
    if (plain.find(term) == std::string::npos && meaning.find(term) != std::string_view::npos) return true;
  return false;
}

bool bareLetterLine(std::string_view l) {
  if (l.size() < 2 || l[0] < 'a' || l[0] > 'z') return false;
  if (l[1] == ' ') return true;  // "r during the day", "s ..."
  // Letters only the lexical database uses: satellite, adverb.
  return l[1] == '.' && (l[0] == 's' || l[0] == 'r') && (l.size() == 2 || l[2] == ' ');
}

bool crossReferenceLine(std::string_view l) {
  // An old dictionary's pointer: "v. i. See Thee.", "pron. Them. See Hem.",
  // "pron. See the Note under Her, pron.": "See" opens the line or a sentence
  // of it and names a headword or "the" note.
  for (std::string_view mark : {"See ", "Same as "})
    for (std::size_t see = l.find(mark); see != std::string_view::npos; see = l.find(mark, see + 1)) {
      std::string_view before = l.substr(0, see);
      while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
      if (!before.empty() && before.back() != '.' && before.back() != ';') continue;
      const std::string_view target = l.substr(see + mark.size());
      if (!target.empty() && ((target[0] >= 'A' && target[0] <= 'Z') || target.starts_with("the "))) return true;
    }
  return false;
}

std::vector<const CheckRow*> DataCheck::failures() const {
  std::vector<const CheckRow*> out;
  for (const CheckRow& r : rows)
    if (r.checked && r.mustBeZero && r.count > 0) out.push_back(&r);
  return out;
}

QString DataCheck::table() const {
  QStringList out;
  out << QStringLiteral("data check over %1 book words (%2 distinct):").arg(bookWords).arg(distinctWords);
  for (const CheckRow& r : rows) {
    QString line = QStringLiteral("  %1%2 | ").arg(QString::fromLatin1(r.name), r.mustBeZero ? QStringLiteral(" (must be 0)") : QString());
    if (!r.checked) {
      out << line + QStringLiteral("not checked");
      continue;
    }
    line += QString::number(r.count);
    QStringList ex;
    for (const std::string& e : r.examples) ex << QString::fromStdString(e);
    if (!ex.isEmpty()) line += QStringLiteral(" | ") + ex.join(QStringLiteral("; "));
    out << line;
  }
  return out.join(u'\n');
}

bool checkBuiltData(const DataCheckInput& in, DataCheck& out, QString* error) {
  out = DataCheck();
  for (const KindInfo& k : kKinds) out.rows.push_back({k.kind, k.name, k.mustBeZero, false, 0, {}});
  Counter c(out);
  for (CheckKind k : {CheckKind::BareLetter, CheckKind::CrossReference, CheckKind::Fragment, CheckKind::NotBlankable,
                      CheckKind::PhraseCloze, CheckKind::Inflection, CheckKind::NotAWord, CheckKind::MultiWord,
                      CheckKind::Capitals, CheckKind::LowerCaseName, CheckKind::SchoolTopic})
    c.mark(k);
  if (in.phoneticFault) c.mark(CheckKind::Phonetic);
  if (in.blockedWord) c.mark(CheckKind::BlockedHeadword);
  if (in.blockedRelatedWord) c.mark(CheckKind::RelatedObscene);
  if (in.blockedSense) c.mark(CheckKind::SexualSense);
  if (in.blockedText) c.mark(CheckKind::ObsceneExample);
  if (in.source) c.mark(CheckKind::UnlabelledSpecialist);
  if (in.spokenIpa) c.mark(CheckKind::SoundDiffers);
  c.mark(CheckKind::SchoolNoEnglish);
  if (in.headwords.leadSpelling) c.mark(CheckKind::SpellingLead);
  if (in.tablePhonetic) c.mark(CheckKind::TablePhonetic);

  const QDir dir(in.folder);
  ktcomm::DictObject dict;
  dict.init(QFile::encodeName(dir.filePath(QStringLiteral("dictlib/mivoec.idx"))).toStdString(),
            QFile::encodeName(dir.filePath(QStringLiteral("dictlib/mivoec.lib"))).toStdString());
  if (dict.open() != 0) {
    if (error) *error = QStringLiteral("cannot open the word dictionary in %1").arg(dir.filePath(QStringLiteral("dictlib")));
    return false;
  }
  // The source's verb forms, for the test of whole sentences.
  const VerbForms verbs = in.source ? VerbForms::of(*in.source) : VerbForms();
  // The words of the school books, whose examples keep out what school books keep out.
  std::unordered_set<std::string> schoolWords;
  for (const BookToCheck& b : in.books) {
    if (!schoolBook(b.id)) continue;
    std::vector<BookWordRecord> records;
    if (!readBook(dir.filePath(QStringLiteral("bdclib/") + QString::fromStdString(b.id)), records, error)) return false;
    for (const BookWordRecord& r : records) schoolWords.insert(foldWord(r.word));
  }
  // A word's dictionary entry is the same in every book: read once.
  std::unordered_set<std::string> entriesSeen, schoolSeen;
  for (const BookToCheck& b : in.books) {
    std::vector<BookWordRecord> records;
    if (!readBook(dir.filePath(QStringLiteral("bdclib/") + QString::fromStdString(b.id)), records, error)) return false;
    std::unordered_set<std::string> bookFolded;
    for (const BookWordRecord& r : records) bookFolded.insert(foldWord(r.word));
    for (const BookWordRecord& r : records) {
      ++out.bookWords;
      if (in.phoneticFault) {
        const QString ipa = corvex::codesToIpa(r.pron);
        const std::string_view kind = in.phoneticFault(ipa, r.word);
        if (!kind.empty()) c.add(CheckKind::Phonetic, r.word, std::string(kind) + " [" + ipa.toStdString() + ']');
      }
      if (in.spokenIpa && !r.pron.empty()) {
        // The sound as the synthesiser transcribes what it spoke, against the record's phonetic.
        const QString shown = corvex::codesToIpa(r.pron);
        const std::string spoken = in.spokenIpa(r.word);
        const QString heard = spokenInRecordNotation(QString::fromStdString(spoken));
        if (!spoken.empty() && !sameSounds(shown, heard))
          c.add(CheckKind::SoundDiffers, r.word, '[' + shown.toStdString() + "] spoken [" + heard.toStdString() + ']');
      }
      if (in.blockedSense && in.blockedSense(utf8(r.meaning))) c.add(CheckKind::SexualSense, r.word, utf8(r.meaning));
      if (in.blockedWord && in.blockedWord(r.word)) c.add(CheckKind::BlockedHeadword, r.word, b.id);
      if (b.wordBook) checkHeadword(in, r.word, bookFolded, c);
      if (in.source)
        if (const Entry* e = in.source->find(r.word); e && specialistWithoutLabel(*e, utf8(r.meaning)))
          c.add(CheckKind::UnlabelledSpecialist, r.word, utf8(r.meaning));
      if (b.wordBook && in.headwords.leadSpelling)
        if (const std::string lead = in.headwords.leadSpelling(r.word); !lead.empty() && lead != r.word)
          c.add(CheckKind::SpellingLead, r.word, lead);
      const std::string wanted = in.tablePhonetic ? in.tablePhonetic(r.word) : std::string();
      if (!wanted.empty() && corvex::codesToIpa(r.pron).toStdString() != wanted)
        c.add(CheckKind::TablePhonetic, r.word, '[' + corvex::codesToIpa(r.pron).toStdString() + "] not [" + wanted + ']');
      if (schoolBook(b.id) && schoolSeen.insert(foldWord(r.word)).second) {
        const std::optional<ktcomm::DictEntry> e = dict.lookup(r.word);
        if (!e || e->sections[ktcomm::SectionEnglish].empty()) c.add(CheckKind::SchoolNoEnglish, r.word);
      }
      if (!entriesSeen.insert(foldWord(r.word)).second) continue;
      const std::optional<ktcomm::DictEntry> e = dict.lookup(r.word);
      if (e) checkEntry(in, r.word, *e, &verbs, schoolWords.count(foldWord(r.word)) != 0, c);
      if (e && !wanted.empty() && corvex::codesToIpa(e->phonetics).toStdString() != wanted)
        c.add(CheckKind::TablePhonetic, r.word, "dictionary [" + corvex::codesToIpa(e->phonetics).toStdString() + ']');
    }
  }
  out.distinctWords = static_cast<long>(entriesSeen.size());
  dict.close();
  return true;
}

}  // namespace databuild
