// The related words of the word dictionary: WordNet's synonyms, antonyms
// and derivationally related forms of a word's main senses that a learner
// may meet and the content filter lets pass, and the check of them.
#include "data/lib/dictbuild.h"
#include "data/lib/selection.h"
#include "data/lib/wordtables.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace databuild {

namespace {

// `w` is the word's front, at most half as long: a clipped form of it.
bool clipping(std::string_view w, std::string_view word) {
  const std::string a = foldWord(w), b = foldWord(word);
  return a.size() >= 2 && 2 * a.size() <= b.size() && b.starts_with(a);
}

bool examListed(const Entry* e) {
  for (const char* tag : {"zk", "gk", "cet4", "cet6", "ky"})
    if (e->hasTag(tag)) return true;
  return false;
}

bool learnersWord(const Entry* e) {
  if (!e) return false;
  auto ranked = [](int r) { return r > 0 && r <= kRelatedRank; };
  if (examListed(e)) return true;
  // A symbol or an abbreviation (Fe beside iron, km, HP, FRG) is no word to
  // learn beside another, however often the corpora see it.
  const auto capitals = std::count_if(e->word.begin(), e->word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (e->word.size() <= 2 || capitals >= 2) return false;
  // Nor is a word the source gives only as an abbreviation (min, Mon, approx).
  const std::vector<SenseLine> lines = parseTranslation(e->translation);
  if (!lines.empty() && std::all_of(lines.begin(), lines.end(),
                                    [](const SenseLine& l) { return l.pos.startsWith(QLatin1String("abbr")); }))
    return false;
  return ranked(e->frq) || ranked(e->bnc);
}

// A word's British and American spellings fold alike (rumour and rumor, ardour
// and ardor, realise and realize, centre and center), so that one spelling of
// a word is not given as the other's synonym or twice in a line. Only the
// words of one line are compared, so a chance likeness of two different words
// does not matter; the British spelling is the one kept. The wider fold also
// takes the spelling variants (archaeology and archeology, oestrogen, sulphide,
// waggon, acknowledgement, moveable, pricey): one of them is shown, the first
// met, since their other spelling is often the rarer one (primaeval,
// phrenetic, mousey).
QString spellingKey(const std::string& word, bool variants) {
  QString w = QString::fromStdString(word).toLower();
  static const std::pair<const char*, const char*> endings[] = {
      {"isation", "ization"}, {"isations", "izations"}, {"ise", "ize"}, {"ised", "ized"}, {"ises", "izes"},
      {"ising", "izing"},     {"yse", "yze"},           {"tre", "ter"}, {"tres", "ters"}, {"ogue", "og"}};
  static const std::pair<const char*, const char*> variantEndings[] = {
      {"gement", "gment"}, {"gements", "gments"}, {"eable", "able"}, {"ey", "y"}};
  for (const auto& [from, to] : endings)
    if (w.endsWith(QLatin1String(from))) {
      w.chop(static_cast<qsizetype>(std::char_traits<char>::length(from)));
      w += QLatin1String(to);
      break;
    }
  w.replace(QLatin1String("our"), QLatin1String("or"));
  w.replace(QLatin1String("ll"), QLatin1String("l"));
  if (!variants) return w;
  for (const auto& [from, to] : variantEndings)
    if (w.endsWith(QLatin1String(from))) {
      w.chop(static_cast<qsizetype>(std::char_traits<char>::length(from)));
      w += QLatin1String(to);
      break;
    }
  for (const char* pair : {"ae", "oe"}) w.replace(QLatin1String(pair), QLatin1String("e"));
  w.replace(QLatin1String("ph"), QLatin1String("f"));
  w.replace(QLatin1String("gg"), QLatin1String("g"));
  return w;
}

}  // namespace

std::vector<std::string> relatedLines(const Entry& e, const Source& src, const WordNet& net,
                                      const std::unordered_set<std::string>& headwords, const ContentFilter& filter,
                                      std::string_view kinds, TextStats& text, DictStats& stats, int mainSynset,
                                      const RelatedTable* leftOut) {
  const WordNetRelations rel = wordNetRelations(net, e.word, kinds, mainSynset);
  std::vector<std::string> out;
  // The word's own forms and lemma (algae: not alga) are no related words,
  // and a word is given once (desperation: despair not as a synonym and again
  // as a derivative).
  std::unordered_set<std::string> shown;
  for (std::string_view x = e.exchange; !x.empty();) {
    const std::size_t slash = x.find('/');
    const std::string_view item = x.substr(0, slash);
    if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) shown.insert(foldWord(item.substr(colon + 1)));
    x = slash == std::string_view::npos ? std::string_view() : x.substr(slash + 1);
  }
  auto line = [&](const QString& label, const std::vector<std::string>& words, const std::vector<char>& pos) {
    QStringList kept, keys{spellingKey(e.word, true)};
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string& w = words[i];
      if (const int row = leftOut ? leftOut->rowOf(e.word, w) : -1; row >= 0) {
        ++stats.relatedLeftOut;
        stats.relatedRowsUsed.push_back(row);
        continue;
      }
      if (kept.size() >= static_cast<qsizetype>(kRelatedPerKind) || headwords.count(foldWord(w)) == 0 ||
          shown.count(foldWord(w)) != 0)
        continue;
      const QString key = spellingKey(w, true);
      if (const qsizetype at = keys.indexOf(key); at >= 0) {
        // The British spelling, as the phonetics are: ardour for a kept ardor.
        const qsizetype k = at - 1;  // keys[0] is the word's own
        // Only a British and American pair: the kept word is the other's fold.
        const QString british = spellingKey(w, false);
        if (k >= 0 && kept[k].toLower() == british && QString::fromStdString(w).toLower() != british)
          kept[k] = QString::fromStdString(w);
        continue;
      }
      const Entry* own = src.find(w);
      if (!learnersWord(own)) {
        ++stats.relatedRare;
        continue;
      }
      // An informal clipping of the word (condo beside condominium, limo,
      // tux) is no synonym a school prints; one an examination list has
      // (exam, photo) is.
      if (i < pos.size() && !examListed(own) && clipping(w, e.word)) {
        ++stats.relatedRare;
        continue;
      }
      // A synonym a learner knows in another part of speech only reads as
      // that one (wondrous beside wonderfully is the adjective).
      if (i < pos.size() && pos[i] != 0 && chineseKinds(parseTranslation(own->translation)).find(pos[i]) == std::string::npos) {
        ++stats.relatedOtherPos;
        continue;
      }
      if (filter.blockedRelatedWord(w)) {
        ++stats.relatedBlocked;
        continue;
      }
      kept << QString::fromStdString(w);
      keys << key;
      shown.insert(foldWord(w));
    }
    if (!kept.isEmpty()) out.push_back(gbk(label + kept.join(QStringLiteral(", ")), text));
  };
  line(QStringLiteral("同义词："), rel.synonyms, rel.synonymPos);
  line(QStringLiteral("反义词："), rel.antonyms, {});
  line(QStringLiteral("派生词："), rel.derived, {});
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

}  // namespace databuild
