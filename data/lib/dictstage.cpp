// The word and phrase dictionaries and the meaning library.
#include "data/lib/builder.h"
#include "data/lib/selection.h"
#include "data/lib/termfixes.h"

#include "common/dictwriter.h"
#include "platform/files.h"
#include "platform/records.h"

#include <QFile>
#include <algorithm>

namespace databuild {

namespace {

// Meaning library records: word and meaning, each zero-terminated in its field.
constexpr std::size_t kMeanWordField = 64;
constexpr std::size_t kMeanTextField = 160;

}  // namespace

std::string meaningLibrary(const Source& src, const std::vector<int>& words, TextStats& stats, int* count) {
  // Sorted by the word with letters folded, as the library's bisection expects;
  // of two spellings that fold alike only the more frequent one can be found,
  // so only that one is written.
  struct Rec {
    std::string key, word, meaning;
  };
  std::vector<Rec> recs;
  for (int i : words) {
    const Entry& e = src.entries[static_cast<std::size_t>(i)];
    if (e.word.size() >= kMeanWordField) continue;
    std::string m = bookMeaning(e.translation, kMeanTextField - 1, stats);
    if (m.empty()) continue;
    recs.push_back({foldWord(e.word), e.word, std::move(m)});
  }
  std::stable_sort(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) { return a.key < b.key; });
  recs.erase(std::unique(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) { return a.key == b.key; }),
             recs.end());
  lexor::RecordWriter w(recs.size() * (kMeanWordField + kMeanTextField));
  for (const Rec& r : recs) w.fixed(r.word, kMeanWordField).fixed(r.meaning, kMeanTextField);
  if (count) *count = static_cast<int>(recs.size());
  const lexor::Bytes& b = w.data();
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

void noteMainPartsOfSpeech(BuildContext& ctx, const WordNet& net) {
  for (int i : ctx.roots.bookEntries) {
    const std::string& w = ctx.source.entries[static_cast<std::size_t>(i)].word;
    if (const char pos = mainPartOfSpeech(net, w)) ctx.mainPos[w] = pos;
  }
}

std::string labelledTranslation(const std::string& translation, std::string_view pos) {
  // Only the first line, and only when no other line is of a part of speech
  // (a web line "[网络] ..." may follow).
  const std::size_t nl = translation.find('\n');
  if (translation.empty()) return translation;
  for (std::size_t at = nl; at != std::string::npos; at = translation.find('\n', at + 1))
    if (at + 1 < translation.size() && translation[at + 1] != '[') return translation;
  // Already labelled: "n. ...", "vt. ...", "adv. ...".
  std::size_t k = 0;
  while (k < translation.size() && translation[k] >= 'a' && translation[k] <= 'z') ++k;
  if (k > 0 && k < translation.size() && translation[k] == '.') return translation;
  const std::string label = pos == "n" ? "n." : pos == "v" ? "v." : pos == "a" ? "a." : pos == "r" ? "adv." : "";
  return label.empty() ? translation : label + ' ' + translation;
}

std::vector<std::string> blockedGlossFaults(const SenseTable& table, const ContentFilter& filter) {
  std::vector<std::string> out;
  for (const SenseRow& r : table.rows)
    if (!r.gloss.empty() && filter.blockedDefinition(r.gloss))
      out.push_back("line " + std::to_string(r.line) + " " + r.word +
                    ": the content filter hides this gloss; word it otherwise");
  return out;
}

void prepareTranslations(Source& src, const WordNet* net, const ContentFilter& filter, const SenseTable* table) {
  for (Entry& e : src.entries) {
    if (table && !e.isPhrase() && !table->rows.empty()) {
      const SenseRow* row = table->find(e.word);
      // A one-line translation without a part of speech (winemaker 葡萄酒酿造者;
      // standardization [计] 标准化) takes its main sense's.
      if (row) e.translation = labelledTranslation(e.translation, row->pos);
      // A row that leads with nothing has nothing to move in a one-line translation.
      if (row && (!row->lead.isEmpty() || e.translation.find('\n') != std::string::npos)) {
        const PosEvidence evidence = net ? posEvidence(*net, e.word) : PosEvidence();
        const bool name = !e.word.empty() && e.word.front() >= 'A' && e.word.front() <= 'Z';
        e.translation = ledTranslation(preparedTranslation(e.translation, &evidence, filter, name), row->linePos(), row->lead);
        continue;
      }
    }
    // Most translations are one line the filter lets pass: nothing to do.
    if (e.translation.find('\n') == std::string::npos && !filter.blockedSense(e.translation) &&
        !filter.sideSense(e.translation))
      continue;
    const PosEvidence evidence = net && !e.isPhrase() ? posEvidence(*net, e.word) : PosEvidence();
    const bool name = !e.word.empty() && e.word.front() >= 'A' && e.word.front() <= 'Z';
    e.translation = preparedTranslation(e.translation, &evidence, filter, name);
  }
}

namespace {

bool readText(const QString& file, QByteArray& out) {
  QFile f(file);
  if (!f.exists()) {
    out.clear();
    return true;
  }
  if (!f.open(QIODevice::ReadOnly)) return false;
  out = f.readAll();
  return true;
}

QString faultList(const char* what, const std::vector<std::string>& faults) {
  QStringList shown;
  for (std::size_t i = 0; i < faults.size() && i < 10; ++i) shown << QString::fromStdString(faults[i]);
  return QStringLiteral("%1: %2 faults: %3").arg(QString::fromLatin1(what)).arg(faults.size()).arg(shown.join(QStringLiteral("; ")));
}

}  // namespace

bool loadSenseTable(BuildContext& ctx, const WordNet& net, QString* error) {
  if (ctx.senseTableRead) return true;
  QByteArray bytes;
  const QString senses = ctx.options.texts + QStringLiteral("/senses.txt");
  std::vector<std::string> faults;
  if (!readText(senses, bytes)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(senses);
    return false;
  }
  ctx.senseTable = parseSenseTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &faults);
  if (!net.empty())
    for (std::string& f : senseTableFaults(ctx.senseTable, net)) faults.push_back(std::move(f));
  for (std::string& f : blockedGlossFaults(ctx.senseTable, ctx.filter)) faults.push_back(std::move(f));
  ctx.report.senses.tableRows = static_cast<int>(ctx.senseTable.rows.size());
  if (!faults.empty()) {
    if (error) *error = faultList("text/senses.txt", faults);
    return false;
  }
  if (!mendSourceTerms(ctx.options.texts + QStringLiteral("/terms.txt"), ctx.source, error, &ctx.senseTable)) return false;
  if (!loadWordTables(ctx, error)) return false;
  ctx.senseTableRead = true;
  return true;
}

bool loadWordTables(BuildContext& ctx, QString* error) {
  QByteArray bytes;
  std::vector<std::string> faults;
  const QString spellings = ctx.options.texts + QStringLiteral("/spellings.txt");
  if (!readText(spellings, bytes)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(spellings);
    return false;
  }
  ctx.spellings = parseSpellingTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &faults);
  // The other spelling's terms are the source's: a term it lacks is a slip of the row.
  for (const SpellingRow& r : ctx.spellings.rows) {
    const Entry* e = ctx.source.find(r.lead);
    if (!e) e = ctx.source.find(r.other);
    if (!e) {
      if (!ctx.source.entries.empty()) faults.push_back("line " + std::to_string(r.line) + ": " + r.lead + " is not in the source");
      continue;
    }
    const QString translation = QString::fromStdString(e->translation);
    for (const QString& t : r.terms)
      if (!translation.contains(t)) faults.push_back("line " + std::to_string(r.line) + ": " + r.lead + ": no term " + t.toStdString());
  }
  if (!faults.empty()) {
    if (error) *error = faultList("text/spellings.txt", faults);
    return false;
  }
  const QString pronunciations = ctx.options.texts + QStringLiteral("/pronunciations.txt");
  if (!readText(pronunciations, bytes)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(pronunciations);
    return false;
  }
  ctx.pronunciations =
      parsePronunciationTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &faults);
  if (!faults.empty()) {
    if (error) *error = faultList("text/pronunciations.txt", faults);
    return false;
  }
  const QString related = ctx.options.texts + QStringLiteral("/related.txt");
  if (!readText(related, bytes)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(related);
    return false;
  }
  ctx.related = parseRelatedTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &faults);
  for (const RelatedRow& r : ctx.related.rows)
    if (!ctx.source.entries.empty() && !ctx.source.find(r.word))
      faults.push_back("line " + std::to_string(r.line) + ": " + r.word + " is not in the source");
  if (!faults.empty()) {
    if (error) *error = faultList("text/related.txt", faults);
    return false;
  }
  // A heteronym shows and speaks the phonetic of its main sense's part of
  // speech; the books, the speech workers and the dictionary all read it here.
  for (Entry& e : ctx.source.entries) {
    if (e.isPhrase() || ctx.pronunciations.byWord.count(foldWord(e.word)) == 0) continue;
    const SenseRow* row = ctx.senseTable.find(e.word);
    const std::string phonetic = ctx.pronunciations.phoneticOf(e.word, row ? std::string_view(row->pos) : std::string_view());
    if (!phonetic.empty()) e.phonetic = kWrittenPhonetic + phonetic;
  }
  return true;
}

bool loadSenseTexts(BuildContext& ctx, const WordNet& net, QString* error) {
  SenseFigures& fig = ctx.report.senses;
  if (!loadSenseTable(ctx, net, error)) return false;
  QByteArray bytes;
  const QString examples = ctx.options.texts + QStringLiteral("/examples.txt");
  std::vector<std::string> faults;
  if (!readText(examples, bytes)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(examples);
    return false;
  }
  ctx.pairs = parseExamplePairs(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &faults);
  fig.pairs = static_cast<long>(ctx.pairs.pairs.size()) + static_cast<long>(faults.size());
  fig.pairsFailing = static_cast<long>(faults.size());
  for (const ExamplePair& p : ctx.pairs.pairs) {
    const std::string why = pairFault(p, ctx.filter);
    if (why.empty()) continue;
    ++fig.pairsFailing;
    faults.push_back("line " + std::to_string(p.line) + " " + p.word + ": " + why);
  }
  fig.pairsChecked = fig.pairs - fig.pairsFailing;
  // A further pair (after the word's first) of a part of speech the tagged
  // corpus never has the word in: the pairs a reader looks at first.
  for (const auto& [word, indices] : ctx.pairs.byWord)
    for (std::size_t k = 1; k < indices.size(); ++k) {
      const ExamplePair& p = ctx.pairs.pairs[indices[k]];
      const int at = PosEvidence::index(p.pos.size() == 1 ? p.pos[0] : '\0');
      if (at >= 0 && posEvidence(net, p.word).count[at] == 0) ++fig.pairsRarePos;
    }
  // The school words: the distinct words of the four school books.
  std::unordered_set<std::string> school;
  for (const PlannedBook& b : ctx.books)
    if (schoolBook(b.spec.id))
      for (const std::string& w : b.spellings)
        if (school.insert(w).second) {
          fig.schoolWithRow += ctx.senseTable.find(w) != nullptr;
          fig.schoolWithPair += ctx.pairs.byWord.count(foldWord(w)) != 0;
        }
  fig.schoolWords = static_cast<int>(school.size());
  std::unordered_set<std::string> other;
  for (const PlannedBook& b : ctx.books)
    for (const std::string& w : b.spellings)
      if (school.count(w) == 0 && other.insert(w).second) fig.otherWithRow += ctx.senseTable.find(w) != nullptr;
  fig.otherBookWords = static_cast<int>(other.size());
  if (!faults.empty()) {
    if (error) *error = faultList("text/examples.txt", faults);
    return false;
  }
  return true;
}

bool buildDictionaries(BuildContext& ctx, QString* error) {
  DictExtras extras;
  extras.filter = &ctx.filter;
  if (!ctx.options.wordnet.isEmpty()) {
    // Read already when the books were planned (the headword rule needs it).
    if (ctx.wordnet.empty() && !loadWordNet(ctx.options.wordnet, ctx.wordnet, error)) return false;
    applyContentFilter(ctx.wordnet, ctx.filter);
    extras.wordnet = &ctx.wordnet;
    noteMainPartsOfSpeech(ctx, ctx.wordnet);
  }
  if (!loadSenseTexts(ctx, ctx.wordnet, error)) return false;
  if (extras.wordnet && !ctx.options.cow.isEmpty() && !loadChineseWordNet(ctx.options.cow, ctx.wordnet, ctx.cow, error))
    return false;
  const MainSenseIndex senses{&ctx.senseTable, &ctx.cow};
  extras.senses = &senses;
  extras.pairs = &ctx.pairs;
  // Every text made from here on (dictionaries, the meaning library, book
  // records, root glosses) shows the filtered, ordered senses, a school
  // word's main sense first.
  prepareTranslations(ctx.source, extras.wordnet, ctx.filter, &ctx.senseTable);
  // An entry of two spellings: the other's terms on a line of their own that names it.
  for (const SpellingRow& r : ctx.spellings.rows) {
    const Entry* found = ctx.source.find(r.lead);
    if (!found) found = ctx.source.find(r.other);
    if (!found) continue;
    Entry& e = ctx.source.entries[static_cast<std::size_t>(found - ctx.source.entries.data())];
    e.translation = spellingTranslation(e.translation, QString::fromStdString(r.other), r.terms);
  }
  extras.leadSpelling = ctx.headwordRules().leadSpelling;
  const std::vector<int> phrases = selectPhrases(ctx.source, commonWords(ctx.source), &ctx.filter);
  std::unordered_set<std::string> bookWords;
  for (const std::string& w : ctx.bookWords) bookWords.insert(foldWord(w));
  extras.bookWords = &bookWords;
  std::unordered_set<std::string> schoolWords;
  for (const PlannedBook& b : ctx.books)
    if (schoolBook(b.spec.id))
      for (const std::string& w : b.spellings) schoolWords.insert(foldWord(w));
  extras.schoolWords = &schoolWords;
  // The root section: every word of the root book gets the explanation of
  // each root, prefix or suffix it stands under.
  for (const PlannedRoot& r : ctx.roots.roots) {
    const std::string text = rootExplanation(ctx, r, ctx.report.text);
    for (int i : r.entries) {
      std::vector<std::string>& lines = extras.rootTexts[foldWord(ctx.source.entries[static_cast<std::size_t>(i)].word)];
      if (std::find(lines.begin(), lines.end(), text) == lines.end()) lines.push_back(text);
    }
  }
  extras.withExamples = &ctx.withExamples;
  extras.relatedLeftOut = &ctx.related;
  std::vector<ktcomm::DictEntry> words = wordEntries(ctx.source, phrases, ctx.spokenIpa, ctx.report.text,
                                                     ctx.report.dictPhonetics, ctx.report.dict, extras);
  if (extras.wordnet) {
    // A row of the related-word table that left nothing out is a slip (a
    // word misspelt, or one the word never had).
    const std::vector<std::string> faults = relatedRowSlips(ctx.related, ctx.report.dict.relatedRowsUsed);
    if (!faults.empty()) {
      if (error) *error = faultList("text/related.txt", faults);
      return false;
    }
    // No shipped book may offer a vulgar or slang word as a related word.
    const std::vector<std::string> found = restrictedRelatedWords(words, bookWords, ctx.wordnet);
    if (!found.empty()) {
      QStringList list;
      for (const std::string& f : found) list << QString::fromStdString(f);
      if (error) *error = QStringLiteral("related words of restricted usage: %1").arg(list.join(QStringLiteral("; ")));
      return false;
    }
  }
  ctx.wordnet = WordNet();  // large: not needed any more
  ctx.cow = ChineseWordNet();
  ctx.report.dictWords = static_cast<int>(words.size());
  if (!ktcomm::writeDictionary(ktcomm::DictKind::Word, std::move(words), ctx.path(QStringLiteral("dictlib/mivoec.idx")),
                               ctx.path(QStringLiteral("dictlib/mivoec.lib")), error))
    return false;
  std::vector<ktcomm::DictEntry> phr = phraseEntries(ctx.source, phrases, ctx.report.text, ctx.report.dict);
  ctx.report.dictPhrases = static_cast<int>(phr.size());
  if (!ktcomm::writeDictionary(ktcomm::DictKind::Phrase, std::move(phr), ctx.path(QStringLiteral("dictlib/mivoexp.idx")),
                               ctx.path(QStringLiteral("dictlib/mivoexp.lib")), error))
    return false;
  const std::string mean = meaningLibrary(ctx.source, ctx.byFrequency, ctx.report.text, &ctx.report.meaningWords);
  if (!lexor::saveFile(ctx.path(QStringLiteral("dictlib/wm20000.idx")), mean)) {
    if (error) *error = QStringLiteral("cannot write dictlib/wm20000.idx");
    return false;
  }
  return true;
}

}  // namespace databuild
