#include "data/lib/dictbuild.h"

#include "data/lib/selection.h"
#include "platform/codepage.h"

#include <QRegularExpression>
#include <algorithm>
#include <unordered_map>

namespace databuild {

namespace {

constexpr int kEnglishLines = 8;

// A headword the dictionary can hold: printable ASCII, no blank at either
// end, within the key's bytes.
bool dictHeadword(std::string_view w) {
  if (w.empty() || w.size() > ktcomm::kDictKeyBytes || w.front() == ' ' || w.back() == ' ') return false;
  for (char ch : w) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

std::vector<std::string> gbkLines(const QString& text, TextStats& stats) {
  std::vector<std::string> out;
  for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
    // The format allows no control bytes inside a line.
    for (QChar& c : line)
      if (c.unicode() < 0x20) c = u' ';
    const QString t = line.trimmed();
    if (!t.isEmpty()) out.push_back(gbk(t, stats));
  }
  return out;
}

bool plainAscii(std::string_view s) {
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

// The meaning line of the word for a part of speech of the lexical database
// (n, v, a, s, r), else its first meaning line.
QString meaningForPos(const QStringList& lines, char pos) {
  for (const QString& line : lines)
    if (labelHasPartOfSpeech(line.section(u' ', 0, 0), pos)) return line;
  return lines.isEmpty() ? QString() : lines.first();
}

std::vector<std::string> exampleLines(const Entry& e, const WordNet& net, TextStats& text, DictStats& stats) {
  std::vector<std::string> out;
  const QStringList meanings = fullMeaning(e.translation).split(u'\n', Qt::SkipEmptyParts);
  std::size_t taken = 0;
  for (const WordNetExample& ex : wordNetExamples(net, e.word, inflectedForms(e.exchange))) {
    if (!plainAscii(ex.sentence) || ex.sentence.size() > kExampleLineBytes) {
      ++stats.examplesSkipped;
      continue;
    }
    if (!exampleSentence(ex.sentence)) {
      ++stats.examplesNotSentences;
      continue;
    }
    if (taken == kExamplesPerWord) break;
    out.push_back(ex.sentence);
    out.push_back(gbk(QStringLiteral("【词义】") + meaningForPos(meanings, ex.pos), text));
    ++taken;
  }
  return out;
}

std::vector<std::string> relatedLines(const Entry& e, const WordNet& net, const std::unordered_set<std::string>& headwords,
                                      TextStats& text) {
  const WordNetRelations rel = wordNetRelations(net, e.word);
  std::vector<std::string> out;
  auto line = [&](const QString& label, const std::vector<std::string>& words) {
    QStringList kept;
    for (const std::string& w : words)
      if (kept.size() < static_cast<qsizetype>(kRelatedPerKind) && headwords.count(foldWord(w)) != 0)
        kept << QString::fromStdString(w);
    if (!kept.isEmpty()) out.push_back(gbk(label + kept.join(QStringLiteral(", ")), text));
  };
  line(QStringLiteral("同义词："), rel.synonyms);
  line(QStringLiteral("反义词："), rel.antonyms);
  line(QStringLiteral("派生词："), rel.derived);
  return out;
}

bool generalMeaning(std::string_view translation) {
  static const QRegularExpression field(QStringLiteral("^\\s*\\["));
  for (const QString& l : QString::fromUtf8(translation.data(), static_cast<qsizetype>(translation.size())).split(u'\n'))
    if (!l.trimmed().isEmpty() && !field.match(l).hasMatch()) return true;
  return false;
}

}  // namespace

bool exampleSentence(std::string_view example) {
  if (example.find('`') != std::string_view::npos) return false;  // WordNet's quotes around a mentioned word
  int words = 0;
  bool inWord = false, letter = false;
  for (std::size_t i = 0; i <= example.size(); ++i) {
    const char c = i < example.size() ? example[i] : ' ';
    if (c == ' ') {
      words += inWord && letter;
      inWord = letter = false;
    } else {
      inWord = true;
      letter = letter || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
  }
  return words >= kSentenceWords;
}

std::vector<std::string> relatedWordsOf(const std::vector<std::string>& section) {
  std::vector<std::string> out;
  for (const std::string& line : section) {
    const QString text = lexor::fromGbk(line);
    const qsizetype colon = text.indexOf(QStringLiteral("："));
    for (const QString& w : text.mid(colon + 1).split(QStringLiteral(", "), Qt::SkipEmptyParts))
      out.push_back(w.trimmed().toStdString());
  }
  return out;
}

std::vector<std::string> inflectedForms(std::string_view exchange) {
  std::vector<std::string> out;
  for (const QString& part : QString::fromUtf8(exchange.data(), static_cast<qsizetype>(exchange.size())).split(u'/')) {
    const qsizetype colon = part.indexOf(u':');
    if (colon != 1 || part.startsWith(u'0') || part.startsWith(u'1')) continue;
    const QString form = part.mid(2).trimmed();
    if (!form.isEmpty()) out.push_back(form.toStdString());
  }
  return out;
}

// The English explanations: a line that starts with blanks continues the
// one before it (the older explanations wrap their sentences).
QString englishText(std::string_view definition) {
  static const std::pair<QString, QString> abbreviations[] = {
      {QStringLiteral("r. "), QStringLiteral("adv. ")},
      {QStringLiteral("a. "), QStringLiteral("adj. ")},
      {QStringLiteral("s. "), QStringLiteral("adj. ")},
  };
  QStringList lines;
  for (const QString& raw : QString::fromUtf8(definition.data(), static_cast<qsizetype>(definition.size())).split(u'\n')) {
    if (raw.trimmed().isEmpty()) continue;
    if (!lines.isEmpty() && raw.front().isSpace()) lines.back() += u' ' + raw.trimmed();
    else lines << raw.trimmed();
  }
  if (lines.size() > kEnglishLines) lines = lines.mid(0, kEnglishLines);
  for (QString& line : lines)
    for (const auto& [from, to] : abbreviations)
      if (line.startsWith(from)) {
        line = to + line.mid(from.size());
        break;
      }
  return lines.join(u'\n');
}

std::unordered_set<std::string> commonWords(const Source& src) {
  std::unordered_set<std::string> out;
  for (const Entry& e : src.entries)
    if (!e.isPhrase() && (!e.tags.empty() || (e.frq > 0 && e.frq <= 20000))) out.insert(foldWord(e.word));
  return out;
}

std::vector<int> selectPhrases(const Source& src, const std::unordered_set<std::string>& common) {
  static const QRegularExpression shape(QStringLiteral("^[a-z][a-z'\\-]*( [a-z'\\-]+){1,3}$"));
  std::vector<int> out;
  for (std::size_t i = 0; i < src.entries.size(); ++i) {
    const Entry& e = src.entries[i];
    if (!e.isPhrase() || e.translation.empty() || !dictHeadword(e.word)) continue;
    if (!shape.match(QString::fromStdString(e.word)).hasMatch()) continue;
    bool allCommon = true;
    std::string_view rest = e.word;
    while (allCommon && !rest.empty()) {
      const std::size_t sp = rest.find(' ');
      allCommon = common.count(std::string(rest.substr(0, sp))) > 0;
      rest = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
    }
    if (allCommon && generalMeaning(e.translation)) out.push_back(static_cast<int>(i));
  }
  return out;
}

std::vector<ktcomm::DictEntry> wordEntries(const Source& src, const std::vector<int>& phrases,
                                           const std::unordered_map<std::string, std::string>& ipa, TextStats& text,
                                           PhoneticStats& phon, DictStats& stats, const DictExtras& extras) {
  // Phrases by their first word. A word with many keeps the most useful: the
  // shortest, and of those the ones whose other words are the most frequent
  // ("take off" before "take aback"); they are listed alphabetically.
  auto rank = [&](std::string_view w) {
    const Entry* e = src.find(w);
    if (!e) return 1 << 20;
    return e->frq > 0 ? e->frq : e->bnc > 0 ? e->bnc : 1 << 20;
  };
  std::unordered_map<std::string, std::vector<int>> byHead;
  for (int p : phrases) {
    const std::string& w = src.entries[static_cast<std::size_t>(p)].word;
    byHead[w.substr(0, w.find(' '))].push_back(p);
  }
  for (auto& [head, list] : byHead) {
    if (list.size() > kPhrasesPerWord) {
      struct Scored {
        long words, score;
        int entry;
      };
      std::vector<Scored> scored;
      for (int p : list) {
        const std::string& w = src.entries[static_cast<std::size_t>(p)].word;
        Scored sc{0, 0, p};
        std::string_view rest = w;
        for (bool first = true; !rest.empty(); first = false) {
          const std::size_t sp = rest.find(' ');
          if (!first) sc.score += rank(rest.substr(0, sp));
          ++sc.words;
          rest = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
        }
        scored.push_back(sc);
      }
      std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        return a.words != b.words ? a.words < b.words : a.score < b.score;
      });
      list.clear();
      for (std::size_t i = 0; i < kPhrasesPerWord; ++i) list.push_back(scored[i].entry);
    }
    std::sort(list.begin(), list.end(), [&](int a, int b) {
      return src.entries[static_cast<std::size_t>(a)].word < src.entries[static_cast<std::size_t>(b)].word;
    });
  }
  // Related words are listed only when this dictionary has them too.
  std::unordered_set<std::string> headwords;
  if (extras.wordnet)
    for (const Entry& e : src.entries)
      if (!e.isPhrase() && !e.translation.empty() && dictHeadword(e.word)) headwords.insert(foldWord(e.word));
  std::vector<ktcomm::DictEntry> out;
  std::unordered_set<std::string> seen;
  for (const Entry& e : src.entries) {
    if (e.isPhrase() || e.translation.empty()) continue;
    if (!dictHeadword(e.word) || !seen.insert(e.word).second) {
      ++stats.skippedHeadwords;
      continue;
    }
    ktcomm::DictEntry d;
    d.headword = e.word;
    const auto spoken = ipa.find(e.word);
    d.phonetics = entryCodes(e.phonetic, e.word, spoken == ipa.end() ? std::string_view() : std::string_view(spoken->second), phon);
    if (d.phonetics.size() > ktcomm::kDictPronBytes) d.phonetics.clear();
    d.sections[ktcomm::SectionMeaning] = gbkLines(fullMeaning(e.translation), text);
    d.sections[ktcomm::SectionEnglish] = gbkLines(englishText(e.definition), text);
    d.sections[ktcomm::SectionForms] = gbkLines(inflectionText(e.exchange, e.word), text);
    auto ph = byHead.find(foldWord(e.word));
    if (ph != byHead.end()) {
      std::vector<Phrase> list;
      for (int p : ph->second)
        list.push_back({src.entries[static_cast<std::size_t>(p)].word, src.entries[static_cast<std::size_t>(p)].translation});
      d.sections[ktcomm::SectionPhrases] = gbkLines(phraseText(e.word, list), text);
    }
    if (d.sections[ktcomm::SectionMeaning].empty()) continue;
    if (extras.wordnet) {
      d.sections[ktcomm::SectionExamples] = exampleLines(e, *extras.wordnet, text, stats);
      d.sections[ktcomm::SectionRelated] = relatedLines(e, *extras.wordnet, headwords, text);
    }
    auto roots = extras.rootTexts.find(foldWord(e.word));
    if (roots != extras.rootTexts.end()) d.sections[ktcomm::SectionRoot] = roots->second;
    if (!d.sections[ktcomm::SectionExamples].empty()) {
      ++stats.wordsWithExamples;
      stats.examples += static_cast<long>(d.sections[ktcomm::SectionExamples].size() / 2);
      if (extras.withExamples) extras.withExamples->insert(foldWord(e.word));
    }
    stats.wordsWithRoots += !d.sections[ktcomm::SectionRoot].empty();
    stats.wordsWithRelated += !d.sections[ktcomm::SectionRelated].empty();
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<std::string> restrictedRelatedWords(const std::vector<ktcomm::DictEntry>& entries,
                                                const std::unordered_set<std::string>& bookWords, const WordNet& net) {
  std::vector<std::string> out;
  for (const ktcomm::DictEntry& e : entries) {
    if (bookWords.count(foldWord(e.headword)) == 0) continue;
    for (const std::string& w : relatedWordsOf(e.sections[ktcomm::SectionRelated]))
      if (net.restrictedLemmas.count(foldWord(w)) != 0) out.push_back(e.headword + ": " + w);
  }
  return out;
}

std::vector<ktcomm::DictEntry> phraseEntries(const Source& src, const std::vector<int>& phrases, TextStats& text,
                                             DictStats& stats) {
  std::vector<ktcomm::DictEntry> out;
  std::unordered_set<std::string> seen;
  for (int p : phrases) {
    const Entry& e = src.entries[static_cast<std::size_t>(p)];
    if (!seen.insert(e.word).second) {
      ++stats.skippedHeadwords;
      continue;
    }
    ktcomm::DictEntry d;
    d.headword = e.word;
    d.sections[ktcomm::SectionMeaning] = gbkLines(fullMeaning(e.translation), text);
    if (!d.sections[ktcomm::SectionMeaning].empty()) out.push_back(std::move(d));
  }
  return out;
}

}  // namespace databuild
