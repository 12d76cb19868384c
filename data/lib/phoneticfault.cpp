// The report of the phonetic readings (the notations met, the readings
// changed or refused) and the data check's judgement of a pronunciation as a
// record shows it.
#include "data/lib/phonetic.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace databuild {

const char* notationName(Notation n) {
  switch (n) {
    case Notation::CyrillicSchwa: return "ә (Cyrillic) for ə";
    case Notation::LookAlike: return "other look-alike code points";
    case Notation::Caret: return "^ for ɡ";
    case Notation::Backslashes: return "\\ for ə";
    case Notation::JForU: return "j for ʊ";
    case Notation::DotStress: return ". for ˌ";
    case Notation::DotVariants: return "variants glued by .";
    case Notation::CommaVariants: return "variants after ,";
    case Notation::SemicolonVariants: return "variants after ;";
    case Notation::BlankVariants: return "variants after a blank";
    case Notation::AmericanMarked: return "American variants marked (?@) or 美";
    case Notation::Partial: return "partial forms (-)";
    case Notation::Parentheses: return "parentheses";
    case Notation::Brackets: return "brackets and slashes";
    case Notation::Labels: return "labels";
    case Notation::StrayBlank: return "stray blanks";
    case Notation::InnerHyphen: return "- inside a form";
    case Notation::DoubledMarks: return "doubled stress marks";
    case Notation::OldVowels: return "ou, ɑi, ɑu, a:";
    case Notation::OpenE: return "ɛ for e";
    case Notation::AirE: return "eə for ɛə";
    case Notation::Count: break;
  }
  return "";
}

void PhoneticStats::add(const PhoneticStats& o) {
  unmapped += o.unmapped;
  entries += o.entries;
  fromSynthesiser += o.fromSynthesiser;
  sourcePhonetics += o.sourcePhonetics;
  for (int i = 0; i < kNotations; ++i) notations[static_cast<std::size_t>(i)] += o.notations[static_cast<std::size_t>(i)];
  for (const auto& [k, n] : o.refused) refused[k] += n;
  for (const auto& [k, n] : o.shownFaults) shownFaults[k] += n;
  for (const auto& [k, n] : o.changed) changed[k] += n;
  for (const auto& [k, l] : o.changedExamples)
    for (const std::string& e : l) {
      std::vector<std::string>& mine = changedExamples[k];
      if (mine.size() < 6 && std::find(mine.begin(), mine.end(), e) == mine.end()) mine.push_back(e);
    }
  farKept += o.farKept;
}

void PhoneticStats::noteChange(const std::string& reason, QStringView word) {
  ++changed[reason];
  std::vector<std::string>& l = changedExamples[reason];
  const std::string w = word.toString().toStdString();
  if (l.size() < 6 && std::find(l.begin(), l.end(), w) == l.end()) l.push_back(w);
}

QString phoneticSummary(const QString& what, const PhoneticStats& st) {
  QStringList notations;
  for (int n = 0; n < kNotations; ++n)
    if (st.notations[static_cast<std::size_t>(n)] > 0)
      notations << QStringLiteral("%1 %2").arg(QString::fromUtf8(notationName(static_cast<Notation>(n))))
                       .arg(st.notations[static_cast<std::size_t>(n)]);
  auto kinds = [&st](const std::map<std::string, int>& m) {
    QStringList l;
    for (const auto& [k, n] : m) {
      QString item = QStringLiteral("%1 %2").arg(QString::fromStdString(k)).arg(n);
      auto ex = st.changedExamples.find(k);
      if (&m == &st.changed && ex != st.changedExamples.end()) {
        QStringList words;
        for (const std::string& e : ex->second) words << QString::fromStdString(e);
        item += QStringLiteral(" (%1)").arg(words.join(QStringLiteral(", ")));
      }
      l << item;
    }
    return l.isEmpty() ? QStringLiteral("none") : l.join(QStringLiteral(", "));
  };
  QStringList out;
  out << QStringLiteral("%1: %2 source phonetics read; notations: %3")
             .arg(what)
             .arg(st.sourcePhonetics)
             .arg(notations.isEmpty() ? QStringLiteral("none") : notations.join(QStringLiteral(", ")));
  out << QStringLiteral("%1: source readings changed: %2; more than two sounds from the voice's, the source's kept: %3")
             .arg(what, kinds(st.changed))
             .arg(st.farKept);
  out << QStringLiteral("%1: source readings not taken: %2; phonetics from the synthesiser: %3; "
                        "given with a fault all the same: %4; symbols without a code (left out): %5 in %6")
             .arg(what, kinds(st.refused))
             .arg(st.fromSynthesiser)
             .arg(kinds(st.shownFaults))
             .arg(st.unmapped)
             .arg(st.entries);
  return out.join(u'\n');
}

namespace {

constexpr char16_t kPrimary = u'\u02C8', kSecondary = u'\u02CC', kLength = u'\u02D0';

bool isSoundLetter(QChar c) { return c.isLetter() && c != QChar(kPrimary) && c != QChar(kSecondary) && c != QChar(kLength); }

// The vowel letters a shown pronunciation can hold (the code table's and the
// ASCII ones, also those outside the British alphabet, so that a syllable
// written with one still counts as a syllable).
bool isShownVowel(QChar c) {
  static const QString vowels = QStringLiteral("aeiouyæɑɔəʌɛ");
  return vowels.contains(c);
}

// The British alphabet of the code table: the consonant and vowel letters,
// the marks and the blank.
bool inAlphabet(QChar c) {
  static const QString letters = QStringLiteral("bdfghijklmnprstuvwzaeæɑɔəʌɛðθʃʒŋ\u02C8\u02CC\u02D0 -");
  return letters.contains(c);
}

// The next character after i that is not a stress mark or a blank, or a null QChar.
QChar nextSound(QStringView s, qsizetype i) {
  for (++i; i < s.size(); ++i)
    if (s[i] != QChar(kPrimary) && s[i] != QChar(kSecondary) && s[i] != u' ') return s[i];
  return {};
}

std::string lowerAscii(std::string_view word) {
  std::string w(word);
  for (char& c : w)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return w;
}

// Syllables (runs of vowel letters and length marks) of one blank-free part.
int syllables(QStringView part) {
  int n = 0;
  bool inVowel = false;
  for (QChar c : part) {
    const bool v = isShownVowel(c) || (inVowel && c == QChar(kLength));
    if (v && !inVowel) ++n;
    inVowel = v;
  }
  return n;
}

}  // namespace

std::string_view phoneticFault(QStringView shownIpa, std::string_view word) {
  const QStringView s = shownIpa.trimmed();
  if (std::none_of(s.begin(), s.end(), isSoundLetter)) return "none";
  const std::string w = lowerAscii(word);
  if (s.contains(u'.')) return "dot";
  if (s.contains(u'(') || s.contains(u')')) return "parentheses";
  // A hyphen of the word may be spoken as a break between its parts.
  const auto wordBreaks = static_cast<qsizetype>(std::count(w.begin(), w.end(), ' ') + std::count(w.begin(), w.end(), '-'));
  const bool wordHyphen = w.find('-') != std::string::npos;
  if (s.startsWith(u'-') || s.endsWith(u'-') || s.contains(QStringLiteral(" -")) || s.contains(QStringLiteral("- ")) ||
      (!wordHyphen && s.contains(u'-')))
    return "partial";
  if (s.contains(u',') || s.contains(u';') || s.count(u' ') > wordBreaks) return "variants";
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    const QChar before = i > 0 ? s[i - 1] : QChar();
    if (!inAlphabet(c) || (c == u'a' && next != u'i' && next != u'u') || (c == u'ɑ' && next != QChar(kLength)) ||
        (c == QChar(kLength) && !isShownVowel(before)))  // a length mark after no vowel ("siˈːəu")
      return "symbol";
  }
  // A stress mark stands before its syllable: a vowel follows before the next mark or blank.
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != QChar(kPrimary) && s[i] != QChar(kSecondary)) continue;
    qsizetype j = i + 1;
    while (j < s.size() && !isShownVowel(s[j]) && s[j] != QChar(kPrimary) && s[j] != QChar(kSecondary) && s[j] != u' ') ++j;
    if (j == s.size() || !isShownVowel(s[j])) return "stress";
  }
  for (qsizetype i = 0; i < s.size(); ++i)
    if (s[i] == u'j' && !isShownVowel(nextSound(s, i))) return "əj";
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    if (s[i] == u'ɛ' && next != u'ə') return "ɛ";
    if (s[i] == u'e' && next == u'ə') return "eə";
  }
  // British r stands before a vowel, also the next word's (for instance fɔːr ˈinstəns).
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar next = nextSound(s, i);
    if (s[i] == u'r' && !isShownVowel(next) && next != u'j' && next != u'w') return "r";
  }
  // The source's '^' for ɡ, dropped, shows where the word begins or ends
  // with a g that is sounded (not in letters spoken by name: MG).
  const bool spelledOut = std::none_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  QString sounds = s.toString();
  sounds.remove(QChar(kPrimary)).remove(QChar(kSecondary)).remove(QChar(kLength));
  if (!spelledOut && w.size() >= 2 && w[0] == 'g' && w[1] != 'n' && !sounds.startsWith(u'g') && !sounds.startsWith(u"dʒ") &&
      !sounds.startsWith(u'ʒ'))
    return "lost ɡ";
  if (!spelledOut && w.size() >= 2 && w.back() == 'g' && w[w.size() - 2] != 'n' && !sounds.endsWith(u'g') && !sounds.endsWith(u'ʒ'))
    return "lost ɡ";
  // A phrase's words may go unstressed (in the end inði ˈend); one needs the mark.
  if (syllables(s) >= 2 && !s.contains(QChar(kPrimary))) return "no stress";
  return {};
}

}  // namespace databuild
