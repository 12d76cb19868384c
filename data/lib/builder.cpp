/*
 * Runs the whole data build and reports on it. buildData creates the output folders and then runs
 * the stages in a fixed order over one shared BuildContext, timing each one and stopping at the
 * first failure. After the check it removes the engine's lock file and writes the Markdown
 * figures, also when the check found faults. checkInput turns a context into the check's input; it
 * is used both by checkData, the last stage, and by checkBuiltFolder, which sets up a smaller
 * context to check a folder built earlier. BuildReport's summary, senseSummary and figures render
 * the gathered counts as plain lines or as Markdown.
 */
#include "data/lib/builder.h"

#include "data/lib/selection.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include "platform/files.h"

namespace databuild {

// Builds plain lines joined by newlines. They cover the source, one line per book, the headword
// faults, the dictionary, sound and text figures, the phonetic and sense lines, the check table if
// it ran, and one timing line per stage.
QString BuildReport::summary() const {
  QStringList out;
  out << QStringLiteral("source entries: %1 (rows refused: %2)").arg(sourceEntries).arg(badRows);
  for (const BookResult& b : books)
    out << QStringLiteral("book %1 %2: %3 words, %4 with examples")
               .arg(QString::fromStdString(b.id), QString::fromStdString(b.title))
               .arg(b.words)
               .arg(b.withExamples);
  out << QStringLiteral("roots: %1, categories: %2, list words not in the source: %3")
             .arg(roots)
             .arg(categories)
             .arg(missingListWords.size());
  if (!missingListWords.empty()) {
    QStringList m;
    for (const std::string& w : missingListWords) m << QString::fromStdString(w);
    out << QStringLiteral("  not found: ") + m.join(u' ');
  }
  if (!unusableRanked.empty()) {
    QStringList m;
    for (const std::string& w : unusableRanked) m << QString::fromStdString(w);
    out << QStringLiteral("frequent words left out of the levels (no record can carry them): %1: %2")
               .arg(unusableRanked.size())
               .arg(m.join(u' '));
  }
  {
    QStringList kinds;
    // The loop starts at kind 1 and stops before kHeadwordFaults, so kind 0 is never listed; each
    // listed kind shows its count and any examples collected for it.
    for (int k = 1; k < kHeadwordFaults; ++k) {
      const auto f = static_cast<std::size_t>(k);
      QString line = QStringLiteral("%1 %2").arg(QString::fromLatin1(headwordFaultName(static_cast<HeadwordFault>(k))))
                         .arg(headwords.left[f]);
      QStringList ex;
      for (const std::string& w : headwords.examples[f]) ex << QString::fromStdString(w);
      if (!ex.isEmpty()) line += QStringLiteral(" (") + ex.join(QStringLiteral(", ")) + u')';
      kinds << line;
    }
    QStringList ex;
    for (const std::string& w : headwords.respelledExamples) ex << QString::fromStdString(w);
    out << QStringLiteral("word books: source entries left out: ") + kinds.join(QStringLiteral("; "));
    out << QStringLiteral("word books: headwords respelled (months and days, common words in capitals): %1 (%2)")
               .arg(headwords.respelled)
               .arg(ex.join(QStringLiteral(", ")));
  }
  out << QStringLiteral("word dictionary: %1 entries, phrase dictionary: %2 entries, headwords left out: %3")
             .arg(dictWords)
             .arg(dictPhrases)
             .arg(dict.skippedHeadwords);
  // QString::arg fills the lowest-numbered placeholder left, so the sixth call
  // (examplesNotSentences) lands on %6 inside the parentheses even though %6 stands before %4 in
  // the text.
  out << QStringLiteral("word dictionary: %1 words with examples (%2 examples, %3 left out: not plain text or too long, "
                        "%6 not sentences), %4 with root texts, %5 with related words")
             .arg(dict.wordsWithExamples)
             .arg(dict.examples)
             .arg(dict.examplesSkipped)
             .arg(dict.wordsWithRoots)
             .arg(dict.wordsWithRelated)
             .arg(dict.examplesNotSentences);
  // The same numbering rule applies: the calls fill %1 to %9 in order, so relatedRare,
  // relatedOtherPos and relatedLeftOut, called seventh to ninth, land in the related-words part of
  // the text.
  out << QStringLiteral("word dictionary: examples left out: %1 of minor senses, %2 the cloze cannot blank, %3 blocked; "
                        "related words blocked: %4, rare: %7, synonyms of a part of speech their lines lack: %8, "
                        "left out by the table: %9; phrases blocked: %5; English explanations from WordNet: %6 words")
             .arg(dict.examplesMinor)
             .arg(dict.examplesNotBlankable)
             .arg(dict.examplesBlocked)
             .arg(dict.relatedBlocked)
             .arg(dict.phrasesBlocked)
             .arg(dict.englishFromWordNet)
             .arg(dict.relatedRare)
             .arg(dict.relatedOtherPos)
             .arg(dict.relatedLeftOut);
  out << QStringLiteral("meaning library: %1 words").arg(meaningWords);
  // The voice is the third call and fills %3 at the end of the text; spokenFromPhonetic, called
  // fourth, fills %4 in the middle.
  out << QStringLiteral("sound library: %1 words, %2 without sound, %4 spoken from their phonetic (the voice read "
                        "the spelling otherwise), voice %3")
             .arg(spokenWords)
             .arg(silentWords)
             .arg(QString::fromStdString(voice))
             .arg(spokenFromPhonetic);
  out << QStringLiteral("characters outside code page 936 replaced by '?': %1").arg(text.unmapped);
  out << QStringLiteral("meanings shortened to fit a record: %1").arg(text.shortened);
  out << phoneticSummary(QStringLiteral("book records"), bookPhonetics);
  out << phoneticSummary(QStringLiteral("word dictionary"), dictPhonetics);
  out << senseSummary();
  // The check table is added only once the check stage has filled its rows.
  if (!check.rows.empty()) out << check.table();
  // Milliseconds are shown as seconds with one decimal: 1234 ms becomes "1.2 s".
  for (const auto& [stage, ms] : timings) out << QStringLiteral("time %1: %2 s").arg(QString::fromStdString(stage)).arg(ms / 1000.0, 0, 'f', 1);
  return out.join(u'\n');
}

namespace {

// Groups digits with the English locale whatever the system's locale is, so 12345 is always
// written "12,345".
QString n(qint64 v) { return QLocale(QLocale::English).toString(v); }

}  // namespace

// Each line is a sentence ending in a period. figures() upper-cases the first character of each
// line and joins the lines into one paragraph.
QString BuildReport::senseSummary() const {
  QStringList out;
  out << QStringLiteral("school words with a main-sense row: %1 of %2 (table rows: %3).")
             .arg(n(senses.schoolWithRow), n(senses.schoolWords), n(senses.tableRows));
  out << QStringLiteral("other book words with a main-sense row: %1 of %2.")
             .arg(n(senses.otherWithRow), n(senses.otherBookWords));
  out << QStringLiteral("book words whose first English explanation is of the first Chinese line's sense: %1 by the "
                        "table, %2 by the alignment.")
             .arg(n(dict.bookEnglishByTable), n(dict.bookEnglishByAlignment));
  out << QStringLiteral("field-labelled first lines before plain ones: %1.").arg(n(dict.bookFieldLineFirst));
  {
    // Each example is cut at its first ':', so "word: reason" shows as "word"; an example without
    // ':' is shown whole, because substr takes npos as the rest. An empty list adds nothing rather
    // than "()".
    auto examples = [](const std::vector<std::string>& list) {
      QStringList words;
      for (const std::string& w : list) words << QString::fromStdString(w.substr(0, w.find(':')));
      return words.isEmpty() ? QString() : QStringLiteral(" (") + words.join(QStringLiteral(", ")) + u')';
    };
    out << QStringLiteral("school words whose first English explanation is of another part of speech than their "
                          "first Chinese line or the old dictionary's: %1%2; without an English explanation: %3%4; "
                          "whose first English explanation names a field: %5%6.")
               .arg(n(dict.schoolEnglishOther), examples(dict.schoolEnglishOtherExamples), n(dict.schoolNoEnglish),
                    examples(dict.schoolNoEnglishExamples), n(dict.schoolFieldFirst),
                    examples(dict.schoolFieldFirstExamples));
  }
  out << QStringLiteral("school words with a written pair: %1 of %2.").arg(n(senses.schoolWithPair), n(senses.schoolWords));
  out << QStringLiteral("pairs written: %1, checked: %2, failing a rule: %3; shown in the word dictionary: %4.")
             .arg(n(senses.pairs), n(senses.pairsChecked), n(senses.pairsFailing), n(dict.pairsShown));
  out << QStringLiteral("further pairs of a part of speech the tagged corpus never has their word in: %1.")
             .arg(n(senses.pairsRarePos));
  out << QStringLiteral("example sentences not starting with a capital or not ending with a stop: %1.")
             .arg(n(dict.examplesUnshaped));
  out << QStringLiteral("school-book words' database examples left out: %1 of a topic school books keep out, %2 of "
                        "another part of speech than the main sense.")
             .arg(n(dict.examplesSchoolTopic), n(dict.examplesSchoolOtherPos));
  return out.join(u'\n');
}

namespace {

qint64 folderSize(const QString& path) {
  qint64 total = 0;
  // Sums the sizes of the files under path and in all of its subfolders, hidden files included.
  QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    total += it.fileInfo().size();
  }
  return total;
}

// Decimal megabytes with one decimal: 2500000 bytes gives "2.5 MB".
QString megabytes(qint64 bytes) { return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / 1e6, 0, 'f', 1); }

}  // namespace

// Markdown for the README. It holds the total and per-stage times, the folder sizes, a table of
// the books, paragraphs of counts and the check table if the check ran, and ends with a newline.
QString BuildReport::figures() const {
  QStringList out;
  qint64 totalMs = 0;
  QStringList stages;
  for (const auto& [stage, ms] : timings) {
    totalMs += ms;
    stages << QStringLiteral("%1 %2 s").arg(QString::fromStdString(stage)).arg(ms / 1000.0, 0, 'f', 1);
  }
  out << QStringLiteral("Measured with %1 speech workers: %2 s in all (%3).")
             .arg(jobs)
             .arg(totalMs / 1000.0, 0, 'f', 1)
             .arg(stages.join(QStringLiteral(", ")));
  QStringList sizes;
  qint64 whole = 0;
  for (const auto& [folder, bytes] : folderBytes) {
    // The entry with an empty folder name is the whole output folder: it becomes the total rather
    // than being listed (buildData adds it last).
    if (folder.empty()) whole = bytes;
    else sizes << QStringLiteral("`%1/` %2").arg(QString::fromStdString(folder), megabytes(bytes));
  }
  out << QStringLiteral("%1 in all: %2.").arg(megabytes(whole), sizes.join(QStringLiteral(", ")));
  out << QString() << QStringLiteral("| book | words | with examples |") << QStringLiteral("|---|---|---|");
  int fourLevel = 0;
  for (const BookResult& b : books) {
    out << QStringLiteral("| `%1` %2 | %3 | %4 |")
               .arg(QString::fromStdString(b.id), QString::fromStdString(b.title), n(b.words), n(b.withExamples));
    // The example count that the example-sentence line quotes for 四级词汇; it stays 0 when no book
    // has the id "1b0".
    if (b.id == "1b0") fourLevel = b.withExamples;
  }
  out << QString();
  out << QStringLiteral("Source entries %1. Word dictionary %2 entries, phrase dictionary %3, meaning library %4 words, "
                        "sound library %5 words (%6 without sound, %7 spoken from their phonetic, which the voice "
                        "reads otherwise).")
             .arg(n(sourceEntries), n(dictWords), n(dictPhrases), n(meaningWords), n(spokenWords), n(silentWords),
                  n(spokenFromPhonetic));
  out << QStringLiteral("Example sentences: %1 for %2 words (%3 of the words of 四级词汇); %4 left out as not plain "
                        "text or too long, %5 as no sentences. Root texts for %6 words; related words for %7 words.")
             .arg(n(dict.examples), n(dict.wordsWithExamples), n(fourLevel), n(dict.examplesSkipped),
                  n(dict.examplesNotSentences), n(dict.wordsWithRoots), n(dict.wordsWithRelated));
  out << QStringLiteral("Related words left out: %1 rare or a symbol or abbreviation, %2 synonyms of a part of speech "
                        "their own Chinese lines lack, %3 by the table of related words left out, %4 blocked.")
             .arg(n(dict.relatedRare), n(dict.relatedOtherPos), n(dict.relatedLeftOut), n(dict.relatedBlocked));
  out << QStringLiteral("%1 characters outside code page 936 replaced by `?`; %2 meanings shortened to fit a record; "
                        "%3 book records took the synthesiser's pronunciation (%4 symbols without a code left out).")
             .arg(n(text.unmapped), n(text.shortened), n(bookPhonetics.fromSynthesiser), n(bookPhonetics.unmapped));
  {
    QStringList sentences;
    for (QString line : senseSummary().split(u'\n')) {
      // Makes each sense line start like a sentence, so "school words ..." becomes "School words
      // ...".
      line[0] = line[0].toUpper();
      sentences << line;
    }
    out << sentences.join(u' ');
  }
  QStringList changes;
  // One entry per reason the book phonetics were changed, with the examples recorded for that
  // reason; a reason without examples shows empty parentheses.
  for (const auto& [reason, count] : bookPhonetics.changed) {
    QStringList words;
    auto ex = bookPhonetics.changedExamples.find(reason);
    if (ex != bookPhonetics.changedExamples.end())
      for (const std::string& w : ex->second) words << QString::fromStdString(w);
    changes << QStringLiteral("%1 %2 (%3)").arg(QString::fromStdString(reason), n(count), words.join(QStringLiteral(", ")));
  }
  QStringList refusedKinds;
  for (const auto& [kind, count] : bookPhonetics.refused)
    refusedKinds << QStringLiteral("%1 %2").arg(QString::fromStdString(kind), n(count));
  out << QStringLiteral("Book records' phonetics changed from the source's: %1; more than two sounds from the voice's but "
                        "kept: %2; source readings refused (the synthesiser's taken where it has none): %3.")
             .arg(changes.isEmpty() ? QStringLiteral("none") : changes.join(QStringLiteral("; ")), n(bookPhonetics.farKept),
                  refusedKinds.isEmpty() ? QStringLiteral("none") : refusedKinds.join(QStringLiteral(", ")));
  out << QStringLiteral("Root book: %1 roots, prefixes and suffixes; category book: %2 categories; %3 list words not in "
                        "the source.")
             .arg(roots)
             .arg(categories)
             .arg(missingListWords.size());
  QStringList left;
  // Lists the same kinds as summary, from 1 up to but not including kHeadwordFaults.
  for (int k = 1; k < kHeadwordFaults; ++k)
    left << QStringLiteral("%1 %2").arg(QString::fromLatin1(headwordFaultName(static_cast<HeadwordFault>(k))))
                .arg(n(headwords.left[static_cast<std::size_t>(k)]));
  out << QStringLiteral("Word books: source entries left out by the headword rule: %1; headwords respelled: %2.")
             .arg(left.join(QStringLiteral(", ")), n(headwords.respelled));
  // The check table appears only when the check filled its rows, with "not checked" for rows the
  // check did not reach.
  if (!check.rows.empty()) {
    out << QString() << QStringLiteral("The check of the built data (%1 book words, %2 distinct):")
                            .arg(n(check.bookWords), n(check.distinctWords));
    out << QString() << QStringLiteral("| kind | must be 0 | count |") << QStringLiteral("|---|---|---|");
    for (const CheckRow& r : check.rows)
      out << QStringLiteral("| %1 | %2 | %3 |")
                 .arg(QString::fromLatin1(r.name), r.mustBeZero ? QStringLiteral("yes") : QStringLiteral("no"),
                      r.checked ? n(r.count) : QStringLiteral("not checked"));
  }
  return out.join(u'\n') + u'\n';
}

namespace {

DataCheckInput checkInput(const BuildContext& ctx) {
  DataCheckInput in;
  in.folder = ctx.out.path();
  // Every planned book is checked, plus the root book 7b0 and the category book 8b0, which are
  // added with false where the planned books carry true.
  for (const PlannedBook& b : ctx.books) in.books.push_back({b.spec.id, true});
  in.books.push_back({"7b0", false});
  in.books.push_back({"8b0", false});
  // The input points at the context's source, and the lambdas below capture the filter and the
  // context by reference, so the input may only be used while ctx lives.
  in.source = &ctx.source;
  in.headwords = ctx.headwordRules();
  const ContentFilter& filter = ctx.filter;
  in.blockedWord = [&filter](std::string_view w) { return filter.blockedWord(w); };
  in.blockedRelatedWord = [&filter](std::string_view w) { return filter.blockedRelatedWord(w); };
  in.blockedText = [&filter](std::string_view t) { return filter.blockedText(t); };
  // A sense also counts as blocked when the filter finds it to be a side sense beside the first.
  in.blockedSense = [&filter](std::string_view m) { return filter.blockedSense(m) || filter.sideSenseBesideFirst(m); };
  in.phoneticFault = [](QStringView ipa, std::string_view word) { return phoneticFault(ipa, word); };
  // With no rows in the spelling table, the headword rules' lead-spelling lookup is taken away.
  if (ctx.spellings.rows.empty()) in.headwords.leadSpelling = nullptr;
  if (!ctx.pronunciations.rows.empty())
    in.tablePhonetic = [&ctx](std::string_view w) {
      const SenseRow* row = ctx.senseTable.find(w);
      // Looks up the table's phonetic under the part of speech of the word's main-sense row, or
      // under none when the word has no row. The result is turned into record IPA, and an empty
      // result stays empty.
      const std::string p = ctx.pronunciations.phoneticOf(w, row ? std::string_view(row->pos) : std::string_view());
      return p.empty() ? p : recordIpa(QString::fromStdString(p)).toStdString();
    };
  // Known only to the build that spoke the words.
  if (!ctx.voices.empty())
    in.spokenIpa = [&ctx](std::string_view w) {
      // Keyed by the folded word, so spellings that differ only in case find the same entry; the
      // second of the pair is what the voice spoke.
      auto it = ctx.voices.find(foldWord(w));
      return it == ctx.voices.end() ? std::string() : it->second.second;
    };
  return in;
}

}  // namespace

// Loads only what the check reads: the source, the filter list, WordNet with the headword lexicon,
// and the shipped books whose .lib exists in bdclib. The sense, spelling, pronunciation and voice
// tables stay empty, so checkInput sets no table phonetic, no spoken IPA and no lead spelling.
bool checkBuiltFolder(const BuildOptions& options, DataCheck& check, QString* error) {
  BuildReport report;
  // The aggregate fills the members in order: options and report, then seven defaults, then the
  // output folder as the tenth member, out.
  BuildContext ctx{options, report, {}, {}, {}, {}, {}, {}, {}, QDir(options.out), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  if (!loadSource(options.source, ctx.source, error)) return false;
  if (!options.filterList.isEmpty()) {
    std::string why;
    if (!ctx.filter.addListFile(QFile::encodeName(options.filterList).toStdString(), &why)) {
      if (error) *error = QString::fromStdString(why);
      return false;
    }
  }
  if (!options.wordnet.isEmpty()) {
    if (!loadWordNet(options.wordnet, ctx.wordnet, error)) return false;
    ctx.lexicon = headwordLexicon(ctx.wordnet, wordNetTimeSynsets(options.wordnet), ctx.source);
  }
  // A shipped book is checked only when its library file exists in the folder.
  for (const BookSpec& spec : shippedBooks())
    if (QFile::exists(ctx.path(QStringLiteral("bdclib/%1.lib").arg(QString::fromStdString(spec.id)))))
      ctx.books.push_back({spec, {}, {}});
  return checkBuiltData(checkInput(ctx), check, error);
}

bool checkData(BuildContext& ctx, QString* error) {
  if (!checkBuiltData(checkInput(ctx), ctx.report.check, error)) return false;
  // Known to the build that wrote the explanations: where each first line came from.
  if (!ctx.books.empty()) {
    // This row is taken from the dictionary stage's counts in this build's report and replaces
    // what checkBuiltData gave it. It is set only when books were planned, which checkBuiltFolder
    // has no counts for.
    CheckRow& r = ctx.report.check.rows[static_cast<std::size_t>(CheckKind::SchoolEnglishOther)];
    r.checked = true;
    r.count = ctx.report.dict.schoolEnglishOther;
    r.examples = ctx.report.dict.schoolEnglishOtherExamples;
  }
  // Only rows whose fault must not occur can fail the build; with none failing the stage succeeds.
  const std::vector<const CheckRow*> faults = ctx.report.check.failures();
  if (faults.empty()) return true;
  QStringList names;
  for (const CheckRow* r : faults) {
    // The first few words, so that the message says where to look.
    QStringList words;
    // At most five examples per failing row, each cut at its first ':' as in senseSummary.
    for (std::size_t k = 0; k < r->examples.size() && k < 5; ++k)
      words << QString::fromStdString(r->examples[k].substr(0, r->examples[k].find(':')));
    names << QStringLiteral("%1 (%2%3)")
                 .arg(QString::fromUtf8(r->name))
                 .arg(r->count)
                 .arg(words.isEmpty() ? QString() : QStringLiteral(": ") + words.join(QStringLiteral(", ")));
  }
  // The message names each failing row with its count and words, for example "name (3: a, b, c)",
  // separated by semicolons.
  if (error) *error = QStringLiteral("faults that must not occur: ") + names.join(QStringLiteral("; "));
  return false;
}

bool buildData(const BuildOptions& options, BuildReport& report, QString* error) {
  // The same member order as in checkBuiltFolder: the output folder is the tenth member.
  BuildContext ctx{options, report, {}, {}, {}, {}, {}, {}, {}, QDir(options.out), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  // Every output subfolder is made before any stage runs; mkpath also succeeds when the folder
  // already exists.
  for (const char* sub : {"bdclib", "dictlib", "sound", "font", "doc", "wdpron2"}) {
    if (!ctx.out.mkpath(QString::fromLatin1(sub))) {
      if (error) *error = QStringLiteral("cannot create %1").arg(ctx.path(QString::fromLatin1(sub)));
      return false;
    }
  }
  QElapsedTimer timer;
  // Times one stage and records the time even when the stage fails. A failing stage's message gets
  // the stage's name in front, as "plan: ...".
  auto stage = [&](const char* name, bool (*run)(BuildContext&, QString*)) {
    timer.start();
    const bool ok = run(ctx, error);
    report.timings.emplace_back(name, timer.elapsed());
    if (!ok && error) *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(name), *error);
    return ok;
  };
  auto load = [](BuildContext& c, QString* err) {
    if (!loadSource(c.options.source, c.source, err)) return false;
    c.report.sourceEntries = static_cast<long>(c.source.entries.size());
    c.report.badRows = c.source.badRows;
    if (!c.options.filterList.isEmpty()) {
      std::string why;
      if (!c.filter.addListFile(QFile::encodeName(c.options.filterList).toStdString(), &why)) {
        if (err) *err = QString::fromStdString(why);
        return false;
      }
    }
    // The frequency levels hold no word the content filter blocks; the words
    // after them move up so that every level stays full.
    for (std::size_t want = c.options.frequencyWords;;) {
      c.report.unusableRanked.clear();
      c.byFrequency = selectByFrequency(c.source, want, &c.report.unusableRanked);
      const std::size_t found = c.byFrequency.size();
      std::erase_if(c.byFrequency, [&](int i) { return c.filter.blockedWord(c.source.entries[static_cast<std::size_t>(i)].word); });
      if (c.byFrequency.size() >= c.options.frequencyWords || found < want) break;
      want += c.options.frequencyWords - c.byFrequency.size();
    }
    // Keeps at most frequencyWords entries, the most frequent first.
    if (c.byFrequency.size() > c.options.frequencyWords) c.byFrequency.resize(c.options.frequencyWords);
    return true;
  };
  // The sound comes before the books and the dictionary: its workers also give
  // the pronunciations that the source lacks.
  const bool ok = stage("source", load) && stage("docs", buildDocs) && stage("plan", planBooks) &&
                  stage("sound", buildSound) && stage("dictionaries", buildDictionaries) &&
                  stage("books", buildBooks) && stage("root books", buildRootBooks) && stage("check", checkData);
  // The engine's book writer locks the folder while it saves; the shipped
  // folder needs no lock file left behind.
  QFile::remove(ctx.path(QStringLiteral("bdclib/.lexor.lock")));
  // The figures are written once the check ran, also when it found faults:
  // they are what the faults are read from.
  if (report.check.rows.empty()) return false;
  report.jobs = options.jobs;
  // The named folders are measured first and the whole output folder last, under the empty name
  // that figures() takes as the total.
  for (const char* sub : {"wdpron2", "dictlib", "bdclib", "font", "doc", "sound"})
    report.folderBytes.emplace_back(sub, folderSize(ctx.path(QString::fromLatin1(sub))));
  report.folderBytes.emplace_back("", folderSize(ctx.out.path()));
  // The figures that data/README.md quotes, from this build (update-readme.sh).
  if (!lexor::saveFile(ctx.path(QString::fromLatin1(kFiguresFile)), report.figures().toStdString())) {
    if (error) *error = QStringLiteral("cannot write %1").arg(ctx.path(QString::fromLatin1(kFiguresFile)));
    return false;
  }
  // ok is false when the check found faults: the figures are written, but the build still fails
  // with checkData's message.
  return ok;
}

}  // namespace databuild
