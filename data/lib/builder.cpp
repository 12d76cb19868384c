#include "data/lib/builder.h"

#include "data/lib/selection.h"

#include <QElapsedTimer>
#include <QFile>

namespace databuild {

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
  out << QStringLiteral("word dictionary: %1 entries, phrase dictionary: %2 entries, headwords left out: %3")
             .arg(dictWords)
             .arg(dictPhrases)
             .arg(dict.skippedHeadwords);
  out << QStringLiteral("word dictionary: %1 words with examples (%2 examples, %3 left out: not plain text or too long, "
                        "%6 not sentences), %4 with root texts, %5 with related words")
             .arg(dict.wordsWithExamples)
             .arg(dict.examples)
             .arg(dict.examplesSkipped)
             .arg(dict.wordsWithRoots)
             .arg(dict.wordsWithRelated)
             .arg(dict.examplesNotSentences);
  out << QStringLiteral("word dictionary: examples left out: %1 of minor senses, %2 the cloze cannot blank, %3 blocked; "
                        "related words blocked: %4; phrases blocked: %5; book words whose phrase lines would serve as "
                        "cloze items (phrases left out): %6; English explanations from WordNet: %7 words")
             .arg(dict.examplesMinor)
             .arg(dict.examplesNotBlankable)
             .arg(dict.examplesBlocked)
             .arg(dict.relatedBlocked)
             .arg(dict.phrasesBlocked)
             .arg(dict.phraseSectionsDropped)
             .arg(dict.englishFromWordNet);
  out << QStringLiteral("meaning library: %1 words").arg(meaningWords);
  out << QStringLiteral("sound library: %1 words, %2 without sound").arg(spokenWords).arg(silentWords);
  out << QStringLiteral("characters outside code page 936 replaced by '?': %1").arg(text.unmapped);
  out << QStringLiteral("meanings shortened to fit a record: %1").arg(text.shortened);
  out << QStringLiteral("book records: phonetic symbols without a code (left out): %1 in %2 records; "
                        "phonetics from the synthesiser where the source has none: %3")
             .arg(bookPhonetics.unmapped)
             .arg(bookPhonetics.entries)
             .arg(bookPhonetics.fromSynthesiser);
  out << QStringLiteral("word dictionary: phonetic symbols without a code (left out): %1 in %2 entries; "
                        "phonetics from the synthesiser: %3")
             .arg(dictPhonetics.unmapped)
             .arg(dictPhonetics.entries)
             .arg(dictPhonetics.fromSynthesiser);
  for (const auto& [stage, ms] : timings) out << QStringLiteral("time %1: %2 s").arg(QString::fromStdString(stage)).arg(ms / 1000.0, 0, 'f', 1);
  return out.join(u'\n');
}

bool buildData(const BuildOptions& options, BuildReport& report, QString* error) {
  BuildContext ctx{options, report, {}, {}, {}, {}, {}, {}, {}, QDir(options.out), {}, {}, {}, {}};
  for (const char* sub : {"bdclib", "dictlib", "sound", "font", "doc", "wdpron2"}) {
    if (!ctx.out.mkpath(QString::fromLatin1(sub))) {
      if (error) *error = QStringLiteral("cannot create %1").arg(ctx.path(QString::fromLatin1(sub)));
      return false;
    }
  }
  QElapsedTimer timer;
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
    if (c.byFrequency.size() > c.options.frequencyWords) c.byFrequency.resize(c.options.frequencyWords);
    return true;
  };
  // The sound comes before the books and the dictionary: its workers also give
  // the pronunciations that the source lacks.
  const bool ok = stage("source", load) && stage("docs", buildDocs) && stage("plan", planBooks) &&
                  stage("sound", buildSound) && stage("dictionaries", buildDictionaries) &&
                  stage("books", buildBooks) && stage("root books", buildRootBooks);
  // The engine's book writer locks the folder while it saves; the shipped
  // folder needs no lock file left behind.
  QFile::remove(ctx.path(QStringLiteral("bdclib/.lexor.lock")));
  return ok;
}

}  // namespace databuild
