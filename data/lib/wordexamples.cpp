/*
 * Builds a word's example lines for the word dictionary. Written pairs come first, then
 * lexical-database examples that pass a chain of filters, with each rejection counted in its own
 * DictStats field. One counter caps pairs and samples together at kExamplesPerWord. Each accepted
 * sentence is shaped, checked against the lines already written, and turned by withPlaceholder
 * into a sample line with a GBK 【词义】 hint chosen by part of speech.
 */
#include "data/lib/wordexamples.h"

#include "data/lib/datacheck.h"
#include "data/lib/selection.h"

#include <algorithm>

namespace databuild {

namespace {

// Only bytes 0x20 to 0x7E pass, so any control byte or non-ASCII byte rejects the sentence.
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

// ASCII letters and digits; these are what bound a whole-word match in withPlaceholder.
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

// A known synset takes precedence over the label; any label other than the four listed, such as
// prep., gives 0.
char mainSensePos(const WordNet& net, const MainSense& main) {
  if (main.synset >= 0) {
    const char pos = net.synsets[static_cast<std::size_t>(main.synset)].pos;
    return pos == 's' ? 'a' : pos;
  }
  if (main.label == "n.") return 'n';
  if (main.label == "v.") return 'v';
  if (main.label == "adj.") return 'a';
  if (main.label == "adv.") return 'r';
  return 0;
}

std::string withPlaceholder(std::string_view sentence, std::string_view word) {
  static constexpr std::string_view kPlaceholder = "\xA1\xAB";  // "～"
  std::string out;
  // An empty word would match at every position, so the sentence is returned unchanged.
  if (word.empty()) return std::string(sentence);
  std::size_t i = 0;
  while (i < sentence.size()) {
    // A match must start after a non-letter and end before one: with word "canoe", "canoes" stays
    // as it is, while "Canoe trips" becomes "C", the placeholder, then " trips".
    const bool start = i == 0 || !letter(sentence[i - 1]);
    const std::size_t end = i + word.size();
    if (start && end <= sentence.size() && (end == sentence.size() || !letter(sentence[end]))) {
      const std::string_view token = sentence.substr(i, word.size());
      const bool same = token == word;
      // A sentence may open with the word: its capital stays before the placeholder.
      const bool capitalised = !same && word[0] >= 'a' && word[0] <= 'z' && token[0] == word[0] - 32 &&
                               token.substr(1) == word.substr(1);
      if (same || capitalised) {
        // Only the capital is copied, since the rest of the token equals the rest of the word.
        if (capitalised) out += token[0];
        out += kPlaceholder;
        i = end;
        continue;
      }
    }
    out += sentence[i++];
  }
  return out;
}

WordExamples wordExamples(const Entry& e, const WordNet& net, const ContentFilter& filter, const VerbForms* verbs,
                          const std::vector<SenseLine>& lines, std::string_view kinds, TextStats& text,
                          DictStats& stats, const ExamplePairs* pairs, const MainSense& main, bool school) {
  WordExamples out;
  // Pairs and samples share this count, so pairs, which come first, can use up all the room.
  std::size_t taken = 0;
  if (pairs) {
    auto it = pairs->byWord.find(foldWord(e.word));
    // The pairs of the word as it is spelled, where it has any (May the month, not may).
    const bool spelled = it != pairs->byWord.end() &&
                         std::any_of(it->second.begin(), it->second.end(), [&](std::size_t k) { return pairs->pairs[k].word == e.word; });
    if (it != pairs->byWord.end())
      for (std::size_t k : it->second) {
        const ExamplePair& p = pairs->pairs[k];
        // When any pair has the word's exact spelling, pairs of its other letter cases are
        // skipped.
        if (spelled && p.word != e.word) continue;
        if (taken == kExamplesPerWord) break;
        out.pairs.push_back(gbk(QString::fromStdString(p.english), text));
        out.pairs.push_back(gbk(QString::fromUtf8(p.chinese.data(), static_cast<qsizetype>(p.chinese.size())).trimmed(), text));
        ++taken;
        ++stats.pairsShown;
      }
  }
  const QStringList meanings = fullMeaning(e.translation).split(u'\n', Qt::SkipEmptyParts);
  const bool closedFirst = !lines.empty() && closedClassLine(lines.front().pos);
  const PosEvidence evidence = posEvidence(net, e.word);
  // The main sense's examples first, then those of the first Chinese line's
  // part of speech (absolute: a. 绝对的 before the noun "the absolute").
  std::vector<WordNetExample> examples = wordNetExamples(net, e.word, inflectedForms(e.exchange), main.synset);
  char firstPos = 0;
  for (char pos : {'n', 'v', 'a', 'r'})
    if (!lines.empty() && firstPos == 0 && labelHasPartOfSpeech(lines.front().pos, pos)) firstPos = pos;
  // mainFirst puts the main synset's examples first, and mainOnes marks where they end, so the
  // partition below reorders only the rest. Without a main synset, the whole list is partitioned.
  const auto mainOnes = main.synset < 0 || examples.empty()
                            ? examples.begin()
                            : std::find_if(examples.begin(), examples.end(), [&](const WordNetExample& x) { return !x.main; });
  if (firstPos != 0)
    std::stable_partition(mainOnes, examples.end(),
                          [&](const WordNetExample& x) { return (x.pos == 's' ? 'a' : x.pos) == firstPos; });
  // A closed-class main sense gives 0 here, and since no example has part of speech 0, every
  // example is then skipped.
  const char schoolPos = school && main.from != SenseFrom::None ? mainSensePos(net, main) : 0;
  for (const WordNetExample& ex : examples) {
    const char pos = ex.pos == 's' ? 'a' : ex.pos;
    if (school && main.from != SenseFrom::None && pos != schoolPos) {
      ++stats.examplesSchoolOtherPos;
      continue;
    }
    const bool hasLine = kinds.find(pos) != std::string_view::npos;
    const int k = PosEvidence::index(ex.pos);
    // k is -1 for any part of speech outside n, v, a, s and r; under a closed-class first line,
    // that alone makes the example minor.
    if (!hasLine || (closedFirst && (k < 0 || evidence.count[k] < kClosedClassEvidence))) {
      ++stats.examplesMinor;
      continue;
    }
    if (!plainAscii(ex.sentence) || ex.sentence.size() > kExampleLineBytes) {
      ++stats.examplesSkipped;
      continue;
    }
    // The hint takes the meaning line for the example's own part of speech, or the first line when
    // none matches.
    const std::string hint = gbk(QStringLiteral("【词义】") + meaningForPos(meanings, ex.pos), text);
    // The data check's own test: also a verb or adjective's example that
    // begins with the word itself ("absorb the costs") or with "was".
    if (fragmentExample(ex.sentence, e.word, hint, verbs)) {
      ++stats.examplesNotSentences;
      continue;
    }
    if (filter.blockedText(ex.sentence)) {
      ++stats.examplesBlocked;
      continue;
    }
    if (school && keptOutTopic(withoutOwnWord(ex.sentence, e.word))) {
      ++stats.examplesSchoolTopic;
      continue;
    }
    if (!clozeBlankable(ex.sentence, e.word)) {
      ++stats.examplesNotBlankable;
      continue;
    }
    // This check comes after the filters, so examples rejected after the limit is reached are
    // still counted, until the next acceptable one ends the loop.
    if (taken == kExamplesPerWord) break;
    const std::string shaped = shapedSentence(ex.sentence);
    // A sentence already written as a pair line or as an earlier sample is skipped without being
    // counted.
    const bool written = std::any_of(out.pairs.begin(), out.pairs.end(), [&](const std::string& l) { return l == shaped; });
    if (written || std::find(out.sampleSentences.begin(), out.sampleSentences.end(), shaped) != out.sampleSentences.end())
      continue;
    out.sampleSentences.push_back(shaped);
    out.samples.push_back(withPlaceholder(shaped, e.word) + "  " + hint);
    ++taken;
  }
  return out;
}

}  // namespace databuild
