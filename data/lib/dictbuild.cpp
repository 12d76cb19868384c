#include "data/lib/dictbuild.h"

#include "data/lib/datacheck.h"
#include "data/lib/selection.h"
#include "data/lib/wordexamples.h"
#include "engine/vcapi/vc_text_sentence.h"
#include "platform/codepage.h"

#include <QRegularExpression>
#include <algorithm>
#include <unordered_map>

namespace databuild {

bool closedClassLine(const QString& label) {
  static const QStringList closed = {QStringLiteral("prep."), QStringLiteral("conj."), QStringLiteral("pron."),
                                     QStringLiteral("art."),  QStringLiteral("aux."),  QStringLiteral("int."),
                                     QStringLiteral("interj."), QStringLiteral("num.")};
  return closed.contains(label.section(u'&', 0, 0).trimmed());
}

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

// The first Chinese line is of a closed class WordNet lacks; a numeral's
// senses it has (million: "the number that is represented as a one followed
// by 6 zeros").
bool closedClassFirst(const std::vector<SenseLine>& lines) {
  return !lines.empty() && closedClassLine(lines.front().pos) && lines.front().pos != QLatin1String("num.");
}

// A word a learner may meet: in a school's or university's examination list
// (zk, gk, cet4, cet6, ky; the lists of the tests abroad hold imprecate and
// apostate) or ranked within kRelatedRank by either corpus (not beshrew,
// anamnesis, nor WordNet's misspelt "opthalmic").
// The first Chinese line is a field's ("n. [计] 地址") while the
// translation has a plain one.
bool fieldLineFirst(std::string_view translation) {
  static const QRegularExpression field(QStringLiteral("^\\s*(?:[a-z]{1,5}\\.(?:\\s*&\\s*[a-z]{1,5}\\.)?\\s*)?\\["));
  const QStringList lines =
      QString::fromUtf8(translation.data(), static_cast<qsizetype>(translation.size())).split(u'\n', Qt::SkipEmptyParts);
  if (lines.isEmpty() || !field.match(lines.first()).hasMatch()) return false;
  return std::any_of(lines.begin(), lines.end(), [](const QString& l) { return !field.match(l).hasMatch(); });
}

bool generalMeaning(std::string_view translation) {
  static const QRegularExpression field(QStringLiteral("^\\s*\\["));
  for (const QString& l : QString::fromUtf8(translation.data(), static_cast<qsizetype>(translation.size())).split(u'\n'))
    if (!l.trimmed().isEmpty() && !field.match(l).hasMatch()) return true;
  return false;
}

}  // namespace

// The parts of speech (n, v, a, r) the Chinese lines give.
std::string chineseKinds(const std::vector<SenseLine>& lines) {
  std::string kinds;
  bool closedOnly = !lines.empty();
  for (const SenseLine& l : lines) closedOnly = closedOnly && closedClassLine(l.pos);
  for (char pos : {'n', 'v', 'a', 'r'})
    for (const SenseLine& l : lines)
      if (labelHasPartOfSpeech(l.pos, pos) || (l.pos == QLatin1String("num.") && (pos == 'n' || pos == 'a'))) {
        // WordNet has a numeral's senses as a noun and an adjective (seventy).
        kinds += pos;
        break;
      }
  // Lines of no part of speech WordNet has: a closed class has none of its
  // senses ("us" is no country); anything else (abbr., no label) may have all.
  if (kinds.empty() && !closedOnly) kinds = "nvar";
  return kinds;
}

namespace {

std::vector<std::string> lowerWords(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    const bool part = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'';
    if (part) {
      cur += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else if (!cur.empty()) {
      out.push_back(cur);
      cur.clear();
    }
  }
  return out;
}

}  // namespace

VerbForms VerbForms::of(const Source& src) {
  VerbForms v;
  for (const Entry& e : src.entries) {
    if (e.exchange.find("p:") == std::string::npos || e.isPhrase()) continue;
    v.base.insert(foldWord(e.word));
    for (const QString& part : QString::fromStdString(e.exchange).split(u'/')) {
      if (part.size() < 3 || part.at(1) != u':') continue;
      const QChar kind = part.at(0);
      if (kind == u'p') v.pastTense.insert(foldWord(part.mid(2).trimmed().toStdString()));
      if (kind == u'3') v.thirdPerson.insert(foldWord(part.mid(2).trimmed().toStdString()));
    }
  }
  return v;
}

bool hasFiniteVerb(std::string_view sentence, const VerbForms* forms) {
  static const std::unordered_set<std::string> kFinite = {
      "am", "is", "are", "was", "were", "has", "have", "had", "do", "does", "did", "will", "would", "shall",
      "should", "can", "could", "may", "might", "must", "ought", "isn't", "aren't", "wasn't", "weren't", "hasn't",
      "haven't", "hadn't", "don't", "doesn't", "didn't", "won't", "wouldn't", "can't", "couldn't", "shouldn't",
      "mustn't", "cannot", "i'm", "i've", "i'll", "i'd", "you're", "you've", "you'll", "you'd", "he's", "he'll",
      "he'd", "she's", "she'll", "she'd", "it's", "it'll", "we're", "we've", "we'll", "we'd", "they're", "they've",
      "they'll", "they'd", "that's", "there's", "what's", "let's"};
  // The simple past of the irregular verbs: English grammar's closed list.
  static const std::unordered_set<std::string> kIrregularPast = {
      "arose", "awoke", "bore", "beat", "became", "began", "bent", "bet", "bid", "bit", "bled", "blew", "broke",
      "bred", "brought", "built", "burnt", "burst", "bought", "cast", "caught", "chose", "clung", "came", "cost",
      "crept", "dealt", "dug", "dove", "drew", "dreamt", "drank", "drove", "ate", "fell", "fed", "felt", "fought",
      "found", "fled", "flung", "flew", "forbade", "forgot", "forgave", "froze", "got", "gave", "went", "ground",
      "grew", "hung", "heard", "hid", "held", "hurt", "kept", "knelt", "knew", "laid", "led", "leapt", "learnt",
      "left", "lent", "lay", "lit", "lost", "made", "meant", "met", "paid", "quit", "rode", "rang", "rose", "ran",
      "said", "saw", "sought", "sold", "sent", "shook", "shed", "shone", "shot", "shrank", "sang", "sank", "sat",
      "slept", "slid", "slung", "smelt", "spoke", "sped", "spent", "spilt", "spun", "spat", "sprang", "stood",
      "stole", "stuck", "stung", "stank", "strode", "struck", "strung", "strove", "swore", "swept", "swam",
      "swung", "took", "taught", "tore", "told", "thought", "threw", "thrust", "trod", "understood", "woke",
      "wore", "wove", "wept", "won", "wound", "wrote"};
  static const std::unordered_set<std::string> kSubjects = {"i", "you", "we", "they", "he", "she"};
  // A participle after a determiner is an adjective: "a limited circle of like minds".
  static const std::unordered_set<std::string> kDeterminers = {
      "a", "an", "the", "this", "that", "these", "those", "my", "your", "his", "her", "its", "our", "their",
      "some", "any", "no", "every", "each", "very", "more", "most", "less", "least", "well", "newly", "badly"};
  // Words after which a form in -s is a plural noun, not a verb ("under fire
  // from the enemy's guns", "our shattered dreams of peace").
  static const std::unordered_set<std::string> kBeforeNoun = {
      "of", "in", "on", "at", "by", "for", "from", "with", "to", "into", "under", "over", "about", "and", "or"};
  const std::vector<std::string> words = lowerWords(sentence);
  const std::size_t firstEnd = sentence.find_first_not_of(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'", sentence.find_first_not_of(' '));
  const bool hyphenAfterFirst = firstEnd != std::string_view::npos && sentence[firstEnd] == '-';
  std::vector<bool> adjectival(words.size(), false);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (kFinite.count(w) != 0) return true;
    adjectival[i] = i > 0 && kDeterminers.count(words[i - 1]) != 0;
    // A past without its subject opens a fragment ("wanted a proper dinner").
    const bool past = i > 0 && !adjectival[i];
    if (past && kIrregularPast.count(w) != 0) return true;
    // The word after a subject pronoun, maybe with one word between ("we all help").
    if ((i >= 1 && kSubjects.count(words[i - 1]) != 0) || (i >= 2 && kSubjects.count(words[i - 2]) != 0)) return true;
    // Any word in -ed without the source's verbs; with them only their pasts
    // ("wicked" and "naked" are adjectives).
    if (!forms && past && w.size() > 4 && w.compare(w.size() - 2, 2, "ed") == 0) return true;
    if (!forms) continue;
    if (past && forms->pastTense.count(w) != 0) return true;
    // A third person in -s: after a word that can be its subject, not before "of".
    if (i > 0 && forms->thirdPerson.count(w) != 0) {
      const std::string& before = words[i - 1];
      // A participle before it is an adjective: "a sink full of unwashed dishes".
      const bool participleBefore = before.size() > 5 && before.ends_with("ed");
      const bool nounBefore = !adjectival[i] && kBeforeNoun.count(before) == 0 && !before.ends_with("'s") && !participleBefore;
      const bool ofAfter = i + 1 < words.size() && (words[i + 1] == "of" || words[i + 1] == "and");
      if (nounBefore && !ofAfter) return true;
    }
    // An imperative; not the first half of a compound ("weed-grown yard of ...").
    if (i == 0 && forms->base.count(w) != 0 && !hyphenAfterFirst) return true;
  }
  return false;
}

bool exampleSentence(std::string_view example) { return exampleSentence(example, nullptr); }

bool exampleSentence(std::string_view example, const VerbForms* forms) {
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
  return words >= kSentenceWords && hasFiniteVerb(example, forms);
}

bool clozeBlankable(std::string_view sentence, std::string_view word) {
  std::string copy(sentence), answer;
  return corvex::BlankWordInSentence(copy, word, answer) > 0;
}

namespace {

// The first word of an English explanation line and what it is written as.
struct GlossLabel {
  std::size_t length = 0;  // bytes of the label and the blanks after it, 0 when none
  QString written;         // "n.", "adj.", ...; empty: leave out
  bool bare = false;       // a part-of-speech letter without its dot, or a letter the data does not use
};

GlossLabel glossLabel(const QString& line) {
  static const QRegularExpression re(QStringLiteral("^([a-z]{1,7}\\.?)(?: |$)"));
  GlossLabel g;
  const auto m = re.match(line);
  if (!m.hasMatch()) return g;
  const QString t = m.captured(1);
  static const std::pair<const char*, const char*> map[] = {
      {"n", "n."},      {"n.", "n."},       {"v", "v."},       {"v.", "v."},       {"a", "adj."},
      {"a.", "adj."},   {"s", "adj."},      {"s.", "adj."},    {"adj.", "adj."},   {"r", "adv."},
      {"r.", "adv."},   {"adv.", "adv."},   {"prep.", "prep."}, {"pron.", "pron."}, {"conj.", "conj."},
      {"interj.", "interj."}, {"int.", "int."}, {"art.", "art."}, {"aux.", "aux."}, {"num.", "num."}};
  for (const auto& [from, to] : map)
    if (t == QLatin1String(from)) {
      g.length = static_cast<std::size_t>(m.capturedLength());
      g.written = QLatin1String(to);
      g.bare = !t.endsWith(u'.') || t == QStringLiteral("a.") || t == QStringLiteral("s.") || t == QStringLiteral("r.");
      return g;
    }
  if (t.size() == 1) {  // "e that is to say": a letter that names nothing
    g.length = static_cast<std::size_t>(m.capturedLength());
    g.bare = true;
  }
  return g;
}

// "See Thee.", "See also Hem.", "Cf. Aught.", "See the Note under Her, pron.",
// "Same as Ha.": the old dictionary's pointers to other entries.
const QRegularExpression& crossReference() {
  static const QRegularExpression re(
      QStringLiteral("\\b(?:See|Cf\\.|Same as)(?: also)? (?:the [Nn]otes? (?:under|on|at) )?[A-Z][A-Za-z\\-]*"
                     "(?:(?:,| and| or) (?:[A-Z][A-Za-z\\-]*|[a-z]{1,6}\\.))*\\.?"));
  return re;
}

// "imp. of Can", "pl. of I", "p. pr. & vb. n. of Relent", "-ing form of fund-raise".
// WordNet's own "(adj.) of persons", "of legislation" are no references: the
// words before "of" must name an inflection.
bool inflectionReference(const QString& text) {
  const QStringList t = text.simplified().split(u' ');
  const qsizetype of = t.indexOf(QStringLiteral("of"));
  if (of < 1 || of + 2 != t.size()) return false;
  static const QStringList inflections = {
      QStringLiteral("imp."),   QStringLiteral("imp.,"),  QStringLiteral("p."),     QStringLiteral("p.,"),
      QStringLiteral("pp."),    QStringLiteral("pr."),    QStringLiteral("pl."),    QStringLiteral("vb."),
      QStringLiteral("superl."), QStringLiteral("compar."), QStringLiteral("form"), QStringLiteral("plural"),
      QStringLiteral("-ing"),   QStringLiteral("past"),   QStringLiteral("participle")};
  static const QStringList joiners = {QStringLiteral("&"), QStringLiteral("or"), QStringLiteral("auxi")};
  bool inflection = false;
  for (qsizetype i = 0; i < of; ++i) {
    if (inflections.contains(t[i])) inflection = true;
    else if (!joiners.contains(t[i]) && !(t[i].size() <= 8 && (t[i].endsWith(u'.') || t[i].endsWith(u','))))
      return false;
  }
  return inflection;
}

}  // namespace

bool badGlossLine(std::string_view line) {
  const QString l = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())).trimmed();
  const GlossLabel g = glossLabel(l);
  if (g.bare) return true;
  if (crossReference().match(l).hasMatch()) return true;
  if (inflectionReference(l.mid(static_cast<qsizetype>(g.length)))) return true;
  return l.count(u'"') % 2 != 0;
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
QString englishText(std::string_view definition, const ContentFilter* filter, std::string_view kinds) {
  QStringList lines;
  for (const QString& raw : QString::fromUtf8(definition.data(), static_cast<qsizetype>(definition.size())).split(u'\n')) {
    if (raw.trimmed().isEmpty()) continue;
    if (!lines.isEmpty() && raw.front().isSpace()) lines.back() += u' ' + raw.trimmed();
    else lines << raw.trimmed();
  }
  QStringList out;
  for (const QString& line : lines) {
    if (out.size() == kEnglishLines) break;
    const GlossLabel g = glossLabel(line);
    // A noun, verb, adjective or adverb line of a part of speech the Chinese
    // lines do not give explains another word ("us": the United States).
    static const std::pair<const char*, char> open[] = {{"n.", 'n'}, {"v.", 'v'}, {"adj.", 'a'}, {"adv.", 'r'}};
    bool other = false;
    for (const auto& [label, pos] : open)
      if (g.written == QLatin1String(label) && kinds.find(pos) == std::string_view::npos) other = true;
    if (other) continue;
    QString text = line.mid(static_cast<qsizetype>(g.length)).trimmed();
    if (inflectionReference(text) || inflectionReference(line)) continue;  // "imp. of Can"
    // The old dictionary's further labels ("v. t.", "pron. & a.", "imp., p. p., or auxi").
    static const QRegularExpression moreLabels(QStringLiteral("^(?:(?:[a-z]{1,6}[.,]+|&|or|auxi)(?: +|$))+"));
    text.remove(moreLabels);
    text.remove(crossReference());
    // An inflection's pointer left at the end of a wrapped line ("... expressed. of Owe").
    static const QRegularExpression trailingPointer(QStringLiteral("\\.\\s+of [A-Z][a-z]*$"));
    text.replace(trailingPointer, QStringLiteral("."));
    text = text.simplified();
    while (text.endsWith(u';') || text.endsWith(u',')) text.chop(1);
    if (text.count(u'"') % 2 != 0) text.remove(u'"');
    // What is left of "Them. See Hem." is no explanation; nor is an inflection's pointer.
    if (text.count(u' ') < 1 || inflectionReference(text)) continue;
    const QString shown = g.written.isEmpty() ? text : g.written + u' ' + text;
    const QByteArray u = shown.toUtf8();
    if (filter && filter->blockedDefinition(std::string_view(u.constData(), static_cast<std::size_t>(u.size())))) continue;
    if (!out.contains(shown)) out << shown;
  }
  return out.join(u'\n');
}

std::string explainedKinds(const Entry& e, const WordNet& net, const std::vector<SenseLine>& lines) {
  std::string kinds = chineseKinds(lines);
  if (!closedClassFirst(lines)) return kinds;
  // WordNet lacks the closed class, so its senses of the other parts of
  // speech would stand as if they explained it (except: "take exception to").
  // A part of speech stays only when its uses are no minor ones: tagged at
  // least kMajorUseEvidence times and at least kMajorUseShare of what the
  // tagged corpus holds of a word of this frequency rank (below: the adverb
  // "see below" stays; about, on: the adverb is a small part of their uses).
  const int rank = e.frq > 0 ? e.frq : e.bnc;
  const PosEvidence evidence = posEvidence(net, e.word);
  std::string out;
  for (char pos : kinds) {
    const int k = PosEvidence::index(pos);
    const double tagged = k < 0 ? 0 : evidence.count[k];
    if (tagged < kMajorUseEvidence) continue;
    if (rank > 0 && tagged < kMajorUseShare * kTaggedUsesAtRankOne / rank) continue;
    out += pos;
  }
  return out;
}

QString englishExplanations(const Entry& e, const WordNet* net, const ContentFilter* filter, bool* fromWordNet,
                            const MainSense* main, bool* ledByMain, EnglishLead* lead) {
  if (fromWordNet) *fromWordNet = false;
  if (ledByMain) *ledByMain = false;
  EnglishLead ownLead;
  if (!lead) lead = &ownLead;
  *lead = {};
  const std::vector<SenseLine> lines = parseTranslation(e.translation);
  const bool closedFirst = closedClassFirst(lines);
  const std::string kinds = net ? explainedKinds(e, *net, lines) : chineseKinds(lines);
  if (net) {
    // The senses of the parts of speech the Chinese lines give ("us" is the
    // pronoun, not the United States), in the order of those lines, so that
    // the first explanation goes with the first meaning; within one part of
    // speech the most often tagged first, then those the source lists (its
    // own choice among WordNet's senses: screw the machine before screw the
    // prison guard), then the others.
    std::string order;
    for (const SenseLine& l : lines)
      for (char pos : {'n', 'v', 'a', 'r'})
        if (labelHasPartOfSpeech(l.pos, pos) && kinds.find(pos) != std::string::npos && order.find(pos) == std::string::npos)
          order += pos;
    for (char pos : kinds)
      if (order.find(pos) == std::string::npos) order += pos;
    std::unordered_map<std::string, int> inSource;
    for (const QString& line : QString::fromUtf8(e.definition.data(), static_cast<qsizetype>(e.definition.size())).split(u'\n')) {
      const GlossLabel g = glossLabel(line.trimmed());
      inSource.emplace(line.trimmed().mid(static_cast<qsizetype>(g.length)).trimmed().toStdString(),
                       static_cast<int>(inSource.size()));
    }
    struct Ranked {
      std::size_t posRank;
      int tags, source, index;
      const WordNetGloss* gloss;
    };
    const std::vector<WordNetGloss> glosses = wordNetGlosses(*net, e.word);
    std::vector<Ranked> ranked;
    for (std::size_t i = 0; i < glosses.size(); ++i) {
      const std::size_t rank = order.find(glosses[i].pos);
      if (rank == std::string::npos) continue;
      auto src = inSource.find(glosses[i].definition);
      ranked.push_back({rank, glosses[i].tagCount, src == inSource.end() ? 1 << 20 : src->second, static_cast<int>(i),
                        &glosses[i]});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
      if (a.posRank != b.posRank) return a.posRank < b.posRank;
      if (a.tags != b.tags) return a.tags > b.tags;
      if (a.source != b.source) return a.source < b.source;
      return a.index < b.index;
    });
    std::erase_if(ranked, [&](const Ranked& r) { return filter && filter->blockedDefinition(r.gloss->definition); });
    // The main sense leads; else a field's definition does not lead while
    // its part of speech has a general one.
    const WordNetSynset* mainSyn =
        main && main->synset >= 0 ? &net->synsets[static_cast<std::size_t>(main->synset)] : nullptr;
    auto first = ranked.end();
    if (mainSyn && !mainSyn->restricted)
      first = std::find_if(ranked.begin(), ranked.end(), [&](const Ranked& r) {
        return r.gloss->definition == mainSyn->gloss && r.gloss->pos == (mainSyn->pos == 's' ? 'a' : mainSyn->pos);
      });
    const bool mainLeads = first != ranked.end() && !(main->from != SenseFrom::Table && fieldDefinition(first->gloss->definition) &&
                                                      std::any_of(ranked.begin(), ranked.end(), [&](const Ranked& r) {
                                                        return r.posRank == first->posRank && !fieldDefinition(r.gloss->definition);
                                                      }));
    if (!mainLeads && !ranked.empty() && fieldDefinition(ranked.front().gloss->definition))
      first = std::find_if(ranked.begin(), ranked.end(), [&](const Ranked& r) {
        return r.posRank == ranked.front().posRank && !fieldDefinition(r.gloss->definition);
      });
    else if (!mainLeads)
      first = ranked.end();
    if (first != ranked.end()) std::rotate(ranked.begin(), first, first + 1);
    QStringList out;
    if (main && !main->gloss.empty() && !(filter && filter->blockedDefinition(main->gloss))) {
      out << QString::fromStdString(main->label + ' ' + main->gloss);
      if (ledByMain) *ledByMain = true;
      lead->from = EnglishLead::Gloss;
    } else if (mainLeads && ledByMain) {
      *ledByMain = true;
    }
    for (const Ranked& r : ranked) {
      if (out.size() == kEnglishLines) break;
      // An untagged sense of a word the corpus saw in that part of speech; the main sense stays.
      if (closedFirst && r.tags == 0 && !(mainLeads && &r == &ranked.front())) continue;
      const char pos = r.gloss->pos;
      QString l = QLatin1String(pos == 'n' ? "n. " : pos == 'v' ? "v. " : pos == 'r' ? "adv. " : "adj. ") +
                  QString::fromStdString(r.gloss->definition).simplified();
      if (l.count(u'"') % 2 != 0) l.remove(u'"');
      if (out.isEmpty()) *lead = {EnglishLead::WordNet, pos == 's' ? 'a' : pos};
      out << l;
    }
    if (!out.isEmpty()) {
      if (fromWordNet) *fromWordNet = true;
      return out.join(u'\n');
    }
  }
  const QString own = englishText(e.definition, filter, kinds);
  if (main && !main->gloss.empty() && !(filter && filter->blockedDefinition(main->gloss))) {
    if (ledByMain) *ledByMain = true;
    lead->from = EnglishLead::Gloss;
    return QString::fromStdString(main->label + ' ' + main->gloss) + (own.isEmpty() ? QString() : u'\n' + own);
  }
  if (!own.isEmpty()) lead->from = EnglishLead::Source;
  return own;
}

bool englishLeadFits(std::string_view translation, const EnglishLead& lead) {
  const std::vector<SenseLine> lines = parseTranslation(translation);
  if (lead.from == EnglishLead::Gloss) return true;
  if (lead.from != EnglishLead::WordNet || lines.empty()) return false;
  if (closedClassLine(lines.front().pos)) return false;
  // A line without a part of speech may be any; a plural (bacteria: pl. 细菌) is a noun's.
  const QString& label = lines.front().pos;
  return label.isEmpty() || labelHasPartOfSpeech(label, lead.pos) || (label == QLatin1String("pl.") && lead.pos == 'n');
}

std::unordered_set<std::string> commonWords(const Source& src) {
  std::unordered_set<std::string> out;
  for (const Entry& e : src.entries)
    if (!e.isPhrase() && (!e.tags.empty() || (e.frq > 0 && e.frq <= 20000))) out.insert(foldWord(e.word));
  return out;
}

std::vector<int> selectPhrases(const Source& src, const std::unordered_set<std::string>& common,
                               const ContentFilter* filter) {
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
    if (allCommon && generalMeaning(e.translation) && !(filter && filter->blockedText(e.word)))
      out.push_back(static_cast<int>(i));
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
  const ContentFilter ownLists;
  const ContentFilter& filter = extras.filter ? *extras.filter : ownLists;
  const VerbForms verbs = extras.wordnet ? VerbForms::of(src) : VerbForms();
  std::vector<ktcomm::DictEntry> out;
  std::unordered_set<std::string> seen;
  for (const Entry& entry : src.entries) {
    if (entry.isPhrase() || entry.translation.empty()) continue;
    if (!dictHeadword(entry.word) || !seen.insert(entry.word).second) {
      ++stats.skippedHeadwords;
      continue;
    }
    ktcomm::DictEntry d;
    d.headword = entry.word;
    // An entry of two spellings (may, May) is explained, pronounced and
    // exemplified as its lead spelling, as the books write it (August: the month).
    const std::string lead = extras.leadSpelling ? extras.leadSpelling(entry.word) : std::string();
    Entry asLead;
    if (!lead.empty() && lead != entry.word) {
      asLead = entry;
      asLead.word = lead;
    }
    const Entry& e = asLead.word.empty() ? entry : asLead;
    const auto spoken = ipa.find(e.word);
    // A capitalised word's phonetic also weighs its lower-case spelling's reading, as the books do.
    const auto other = foldWord(e.word) == e.word ? ipa.end() : ipa.find(foldWord(e.word));
    d.phonetics = entryCodes(e.phonetic, e.word, spoken == ipa.end() ? std::string_view() : std::string_view(spoken->second), phon,
                             other == ipa.end() ? std::string_view() : std::string_view(other->second));
    if (d.phonetics.size() > ktcomm::kDictPronBytes) d.phonetics.clear();
    d.sections[ktcomm::SectionMeaning] = gbkLines(fullMeaning(e.translation), text);
    bool fromWordNet = false, ledByMain = false;
    EnglishLead englishLead;
    const MainSense main = extras.senses && extras.wordnet ? extras.senses->of(*extras.wordnet, e) : MainSense();
    const QString english = englishExplanations(e, extras.wordnet, &filter, &fromWordNet, &main, &ledByMain, &englishLead);
    d.sections[ktcomm::SectionEnglish] = gbkLines(english, text);
    stats.englishFromWordNet += fromWordNet;
    if (extras.schoolWords && extras.schoolWords->count(foldWord(e.word)) != 0) {
      constexpr std::size_t kShown = 8;
      if (d.sections[ktcomm::SectionEnglish].empty()) {
        if (stats.schoolNoEnglish++ < static_cast<int>(kShown)) stats.schoolNoEnglishExamples.push_back(e.word);
      } else if (!englishLeadFits(e.translation, englishLead)) {
        if (stats.schoolEnglishOther++ < static_cast<int>(kShown))
          stats.schoolEnglishOtherExamples.push_back(e.word + ": " + english.section(u'\n', 0, 0).left(60).toStdString());
      }
      const QString first = english.section(u'\n', 0, 0);
      if (englishLead.from == EnglishLead::WordNet && fieldDefinition(first.section(u' ', 1).toStdString()) &&
          stats.schoolFieldFirst++ < static_cast<int>(kShown))
        stats.schoolFieldFirstExamples.push_back(e.word + ": " + first.left(60).toStdString());
    }
    if (extras.bookWords && extras.bookWords->count(foldWord(e.word)) != 0) {
      stats.bookEnglishByTable += ledByMain && main.from == SenseFrom::Table;
      stats.bookEnglishByAlignment += ledByMain && main.from == SenseFrom::Aligned;
      stats.bookFieldLineFirst += fieldLineFirst(e.translation);
    }
    d.sections[ktcomm::SectionForms] = gbkLines(inflectionText(e.exchange, e.word), text);
    auto ph = byHead.find(foldWord(e.word));
    if (ph != byHead.end()) {
      std::vector<Phrase> list;
      for (int p : ph->second) {
        const Entry& pe = src.entries[static_cast<std::size_t>(p)];
        if (filter.blockedText(pe.word) || parseTranslation(pe.translation).empty()) {
          ++stats.phrasesBlocked;
          continue;
        }
        list.push_back({pe.word, pe.translation});
      }
      d.sections[ktcomm::SectionPhrases] = gbkLines(phraseText(e.word, list), text);
    }
    if (d.sections[ktcomm::SectionMeaning].empty()) continue;
    if (extras.wordnet) {
      const std::vector<SenseLine> lines = parseTranslation(e.translation);
      const std::string kinds = chineseKinds(lines);
      const bool school = extras.schoolWords && extras.schoolWords->count(foldWord(e.word)) != 0;
      WordExamples examples = wordExamples(e, *extras.wordnet, filter, &verbs, lines, kinds, text, stats, extras.pairs,
                                           main, school);
      // The written pairs are the examples the cloze drill takes; the
      // database's sentences, which have no translation, follow the phrases.
      d.sections[ktcomm::SectionExamples] = std::move(examples.pairs);
      auto& phraseLines = d.sections[ktcomm::SectionPhrases];
      phraseLines.insert(phraseLines.end(), examples.samples.begin(), examples.samples.end());
      // A table row whose main sense the database lacks (a closed class, a
      // gloss of our own) has no synset to take related words from; those of
      // the database's other senses would mislead (saying: "expression").
      if (!(main.from == SenseFrom::Table && main.synset < 0))
        d.sections[ktcomm::SectionRelated] = relatedLines(e, src, *extras.wordnet, headwords, filter,
                                                          explainedKinds(e, *extras.wordnet, lines), text, stats,
                                                          main.synset, extras.relatedLeftOut);
      std::vector<std::string> sentences = examples.sampleSentences;
      for (std::size_t k = 0; k < d.sections[ktcomm::SectionExamples].size(); k += 2)
        sentences.push_back(d.sections[ktcomm::SectionExamples][k]);
      for (const std::string& sentence : sentences) {
        const char last = sentence.empty() ? ' ' : sentence.back();
        // A figure may begin a sentence ("36 is a multiple of 9"); a small letter may not.
        stats.examplesUnshaped += sentence.empty() || (sentence.front() >= 'a' && sentence.front() <= 'z') ||
                                  (last != '.' && last != '?' && last != '!');
      }
      if (!sentences.empty()) {
        ++stats.wordsWithExamples;
        stats.examples += static_cast<long>(sentences.size());
        if (extras.withExamples) extras.withExamples->insert(foldWord(e.word));
      }
    }
    auto roots = extras.rootTexts.find(foldWord(e.word));
    if (roots != extras.rootTexts.end()) d.sections[ktcomm::SectionRoot] = roots->second;
    stats.wordsWithRoots += !d.sections[ktcomm::SectionRoot].empty();
    stats.wordsWithRelated += !d.sections[ktcomm::SectionRelated].empty();
    out.push_back(std::move(d));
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
