#include "data/lib/phonetic.h"

#include "data/lib/phonemes.h"
#include "data/lib/wordtables.h"

#include <QRegularExpression>

#include "engine/phonetics.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <vector>

namespace databuild {

namespace {

bool isVowel(QChar c) {
  static const QString vowels = QStringLiteral("aeiouyæɑɒɔəɜɛɪʊʌɐᵻɚɝøœɵ");
  return vowels.contains(c);
}

// Consonant clusters that can begin an English syllable (besides any single consonant).
bool legalOnset(const QString& cluster) {
  if (cluster.size() <= 1) return true;
  static const QStringList onsets = {
      QStringLiteral("pl"),  QStringLiteral("pɹ"),  QStringLiteral("bl"),  QStringLiteral("bɹ"),  QStringLiteral("tɹ"),
      QStringLiteral("dɹ"),  QStringLiteral("kl"),  QStringLiteral("kɹ"),  QStringLiteral("gl"),  QStringLiteral("gɹ"),
      QStringLiteral("ɡl"),  QStringLiteral("ɡɹ"),  QStringLiteral("fl"),  QStringLiteral("fɹ"),  QStringLiteral("θɹ"),
      QStringLiteral("ʃɹ"),  QStringLiteral("sp"),  QStringLiteral("st"),  QStringLiteral("sk"),  QStringLiteral("sm"),
      QStringLiteral("sn"),  QStringLiteral("sl"),  QStringLiteral("sw"),  QStringLiteral("tw"),  QStringLiteral("dw"),
      QStringLiteral("kw"),  QStringLiteral("pj"),  QStringLiteral("bj"),  QStringLiteral("tj"),  QStringLiteral("dj"),
      QStringLiteral("kj"),  QStringLiteral("fj"),  QStringLiteral("mj"),  QStringLiteral("nj"),  QStringLiteral("hj"),
      QStringLiteral("vj"),  QStringLiteral("lj"),  QStringLiteral("sj"),  QStringLiteral("tʃ"),  QStringLiteral("dʒ"),
      QStringLiteral("spl"), QStringLiteral("spɹ"), QStringLiteral("stɹ"), QStringLiteral("skɹ"), QStringLiteral("skw"),
      QStringLiteral("spj"), QStringLiteral("stj"), QStringLiteral("skj")};
  return onsets.contains(cluster);
}

bool isStress(QChar c) { return c == QChar(0x02C8) || c == QChar(0x02CC); }

}  // namespace

QString dictionaryIpa(QStringView synthesiserIpa) {
  QString s = synthesiserIpa.toString();
  s.replace(QChar(0x0250), QChar(0x0259)).replace(QChar(0x1D7B), u'i');  // ɐ -> ə, ᵻ -> i
  for (int i = 0; i < s.size(); ++i)
    if (s[i] == u'a' && (i + 1 >= s.size() || (s[i + 1] != QChar(0x026A) && s[i + 1] != QChar(0x028A) && s[i + 1] != u'i' && s[i + 1] != u'u')))
      s[i] = QChar(0x00E6);
  // Move each stress mark left over the consonants of its syllable's onset.
  for (int i = 0; i < s.size(); ++i) {
    if (!isStress(s[i])) continue;
    int start = i;
    while (start > 0 && !isVowel(s[start - 1]) && !isStress(s[start - 1]) && s[start - 1] != u' ' &&
           s[start - 1] != QChar(0x02D0))
      --start;
    QString run = s.mid(start, i - start);
    while (!legalOnset(run)) run.remove(0, 1);
    const int to = i - static_cast<int>(run.size());
    if (to < i) {
      const QChar mark = s[i];
      s.remove(i, 1);
      s.insert(to, mark);
    }
  }
  return s;
}

namespace {

constexpr char16_t kAmerican = u'\uE000';  // stands for "(?@)" and 美 while the variants are split

using Notations = std::array<bool, kNotations>;
void note(Notations& seen, Notation n) { seen[static_cast<std::size_t>(n)] = true; }

// The vowel letters of the records' notation.
constexpr char16_t kRecordVowels[] = u"aeiouæɑɔəʌɛ";

bool isRecordVowel(QChar c) { return QStringView(kRecordVowels).contains(c); }

// A letter that is a sound, not one of the modifier letters that mark stress and length.
bool isSoundLetter(QChar c) { return c.isLetter() && c != u'ˈ' && c != u'ˌ' && c != u'ː'; }

bool isCjk(QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF; }

// One code point for one sound, and ASCII for the marks; the source's own
// stand-ins (^ for ɡ, a run of \ for ə) become what they stand for.
QString foldLookAlikes(QStringView in, Notations& seen) {
  QString out;
  out.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    const char16_t c = in[i].unicode();
    switch (c) {
      case u'\u04D9':  // ә
        note(seen, Notation::CyrillicSchwa);
        out += u'ə';
        break;
      case u'\u0275':  // ɵ
        note(seen, Notation::LookAlike);
        out += u'ə';
        break;
      case u'\u0454': case u'\u03B5':  // є ε
        note(seen, Notation::LookAlike);
        out += u'ɛ';
        break;
      case u'\u02CA': case u'\u00B4': case u'\u02B9': case u'\u2019': case u'\u2032':  // ˊ ´ ʹ ’ ′
        note(seen, Notation::LookAlike);
        out += u'ˈ';
        break;
      case u'\'':
        out += u'ˈ';
        break;
      case u'\u00A0': case u'\u3000':
        note(seen, Notation::LookAlike);
        out += u' ';
        break;
      case u'\uFF08': note(seen, Notation::LookAlike); out += u'('; break;
      case u'\uFF09': note(seen, Notation::LookAlike); out += u')'; break;
      case u'\uFF1B': note(seen, Notation::LookAlike); out += u';'; break;
      case u'\uFF0C': note(seen, Notation::LookAlike); out += u','; break;
      case u'\uFF1A': note(seen, Notation::LookAlike); out += u'ː'; break;
      case u'\u2011': case u'\u2010': note(seen, Notation::LookAlike); out += u'-'; break;
      case u'\uE143': case u'\u012D': note(seen, Notation::LookAlike); out += u'i'; break;  // private-use ɪ, ĭ
      case u'\u016B': note(seen, Notation::LookAlike); out += QStringLiteral("uː"); break;  // ū
      case u'\u00E9': note(seen, Notation::LookAlike); out += u'e'; break;                  // é
      case u'^': note(seen, Notation::Caret); out += u'g'; break;
      case u'\\':
        note(seen, Notation::Backslashes);
        while (i + 1 < in.size() && in[i + 1] == u'\\') ++i;
        out += u'ə';
        break;
      case u'\u0261': out += u'g'; break;  // ɡ
      case u'\u0252': out += u'ɔ'; break;  // ɒ
      case u'\u026A': out += u'i'; break;  // ɪ
      case u'\u028A': out += u'u'; break;  // ʊ
      case u'\u025C': out += u'ə'; break;  // ɜ
      case u'\u0279': out += u'r'; break;  // ɹ
      case u'\u02A7': out += QStringLiteral("tʃ"); break;
      case u'\u02A4': out += QStringLiteral("dʒ"); break;
      case u':': out += u'ː'; break;
      case u'\u02CF': out += u'ˌ'; break;
      case u'\t': out += u' '; break;
      default:
        out += QChar(c);
    }
  }
  return out;
}

// The vowel letters of the records' notation (after foldLookAlikes).
QString britishLetters(QString s, Notations& seen) {
  QString out;
  out.reserve(s.size() + 4);
  auto nextSoundAt = [&](qsizetype i) {
    for (; i < s.size(); ++i)
      if (s[i] != u'ˈ' && s[i] != u'ˌ') return s[i];
    return QChar();
  };
  // A glide stands before a vowel; the source writes ʊ as j elsewhere
  // ("əj", "kjk"). From the right, so that "gjjl" is gjul.
  for (qsizetype i = s.size() - 1; i >= 0; --i)
    if (s[i] == u'j' && !isRecordVowel(nextSoundAt(i + 1))) {
      note(seen, Notation::JForU);
      s[i] = u'u';
    }
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    if (c == u'o' && next == u'u') {
      note(seen, Notation::OldVowels);
      out += u'ə';
    } else if (c == u'ɑ' && (next == u'i' || next == u'u')) {
      note(seen, Notation::OldVowels);
      out += u'a';
    } else if (c == u'a' && next == u'ː') {
      note(seen, Notation::OldVowels);
      out += u'ɑ';
    } else if (c == u'a' && next != u'i' && next != u'u') {
      out += u'æ';
    } else if (c == u'ɛ' && next != u'ə') {
      note(seen, Notation::OpenE);
      out += u'e';
    } else if (c == u'e' && next == u'ə') {
      note(seen, Notation::AirE);
      out += u'ɛ';
    } else {
      out += c;
    }
  }
  return out;
}

// Sounds only: no stress marks, no blanks.
QString soundsOf(QStringView s) {
  QString out;
  for (QChar c : s)
    if (c != u'ˈ' && c != u'ˌ' && c != u' ') out += c;
  return out;
}

int editDistance(QStringView a, QStringView b) {
  std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
  for (std::size_t j = 0; j < row.size(); ++j) row[j] = static_cast<int>(j);
  for (qsizetype i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const int up = row[static_cast<std::size_t>(j)];
      row[static_cast<std::size_t>(j)] =
          std::min({up + 1, row[static_cast<std::size_t>(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row.back();
}

// Parenthesised groups leave: optional sounds ("ə(r)", "(ə)l"), notes
// ("(for v.)"), "()"; "(?@)" becomes the American mark of the variant it opens.
QString dropParentheses(QStringView s, Notations& seen) {
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == u')') {
      note(seen, Notation::Parentheses);
      continue;
    }
    if (s[i] != u'(') {
      out += s[i];
      continue;
    }
    note(seen, Notation::Parentheses);
    const qsizetype close = s.indexOf(u')', i + 1);
    if (close < 0) continue;
    if (s.sliced(i + 1, close - i - 1).contains(u'@')) out += QChar(kAmerican);
    i = close;
  }
  return out;
}

// Whether the rest of the form after position i ends with '-' (a partial
// variant follows the comma there: "əbˈdʒektivli,ɔb-").
bool beforePartial(QStringView s, qsizetype i) {
  qsizetype end = i + 1;
  while (end < s.size() && s[end] != u',' && s[end] != u';' && s[end] != u' ' && s[end] != QChar(kAmerican)) ++end;
  return end > i + 1 && s[end - 1] == u'-';
}

struct Piece {
  QString text;
  bool american = false;
};

// Splits at the marks that always part variants: ';', '/', a comma or a dot
// before a blank, a '-' or the end.
std::vector<Piece> splitVariants(QStringView s, Notations& seen) {
  std::vector<Piece> pieces(1);
  auto cut = [&]() { pieces.emplace_back(); };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar(u' ');
    if (c == u';') {
      note(seen, Notation::SemicolonVariants);
      cut();
    } else if (c == u'/' || c == u'[' || c == u']') {
      note(seen, Notation::Brackets);
      if (c == u'/') cut();
    } else if (c == u',' && (next == u' ' || next == u'-' || next == u',' || next == u'ˈ' || beforePartial(s, i))) {
      note(seen, Notation::CommaVariants);
      cut();
    } else if (c == u'.' && (next == u' ' || next == u'-')) {
      note(seen, Notation::DotVariants);
      cut();
    } else if (c == QChar(kAmerican)) {
      if (!pieces.back().text.trimmed().isEmpty()) cut();
      pieces.back().american = true;
    } else {
      pieces.back().text += c;
    }
  }
  return pieces;
}

bool hasPrimary(QStringView s) { return s.contains(u'ˈ'); }

// The vowel nuclei of a pronunciation in the records' notation: runs of vowel
// letters with their length marks (ai, əu, iə and ɑː are one each).
std::vector<std::pair<qsizetype, qsizetype>> nuclei(QStringView s) {
  std::vector<std::pair<qsizetype, qsizetype>> out;
  for (qsizetype i = 0; i < s.size();) {
    if (!isRecordVowel(s[i])) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    while (i < s.size() && (isRecordVowel(s[i]) || s[i] == u'ː')) ++i;
    out.emplace_back(start, i - start);
  }
  return out;
}

// The British BATH vowel where the source gives only the American æ (footpath
// ˈfutpæθ, draftee, craft, grasshopper), taken where the British voice says
// ɑː in that syllable (same number of vowels). The voice says ɑː far too
// often (plastic, fantasy, Atlantic), so only in the shape the BATH words
// have: a stressed æ (or one of the last syllable: underclass, aircraft)
// before f, θ, s or ð (rather), mp (sample, example: the voice keeps æ in
// ample and camp), or n with s, tʃ, ʃ or d (not nt: pant, rant, banter
// keep æ), that ends the word, or is
// followed by a light ending (-ə, -i, -iŋ, -id: master, dancing), or by
// another consonant and a full vowel (grasshopper, passport); traffic,
// classic, lantern, asteroid and the -ic words keep their æ.
QString britishBathVowel(const QString& reading, QStringView british) {
  if (british.isEmpty() || !reading.contains(u'æ')) return reading;
  const auto mine = nuclei(reading);
  // The voice says the syllabic l, n or m of the records with a schwa (sample ˈsæmpl, sˈɑːmpəl).
  QString voiceForm = british.toString();
  if (nuclei(voiceForm).size() == mine.size() + 1 && voiceForm.size() >= 2 && voiceForm[voiceForm.size() - 2] == u'ə' &&
      QStringLiteral("lnm").contains(voiceForm.back()) && reading.endsWith(voiceForm.back()))
    voiceForm.remove(voiceForm.size() - 2, 1);
  british = voiceForm;
  const auto voice = nuclei(british);
  if (mine.size() != voice.size()) return reading;
  static const QRegularExpression lightEnding(QStringLiteral("^(?:ə[dsz]?|i[dz]?|iŋz?)$"));
  QString out = reading;
  for (std::size_t n = mine.size(); n-- > 0;) {
    const auto [at, length] = mine[n];
    if (length != 1 || reading[at] != u'æ' || british.sliced(voice[n].first, voice[n].second) != u"ɑː") continue;
    // Stressed: a mark between the vowel before and this one, in the reading
    // or the voice's (draftee: ˌdrɑːfˈtiː), or no mark at all.
    auto marked = [n](QStringView s, const std::vector<std::pair<qsizetype, qsizetype>>& v) {
      const qsizetype from = n == 0 ? 0 : v[n - 1].first + v[n - 1].second;
      const QStringView before = s.sliced(from, v[n].first - from);
      return before.contains(u'ˈ') || before.contains(u'ˌ');
    };
    // The sounds after it, the stress marks left out.
    QString rest;
    for (qsizetype i = at + 1; i < reading.size(); ++i)
      if (reading[i] != u'ˈ' && reading[i] != u'ˌ') rest += reading[i];
    qsizetype cluster = 0;
    if (rest.startsWith(u'f') || rest.startsWith(u'θ') || rest.startsWith(u's') || rest.startsWith(u'ð')) cluster = 1;
    else if (rest.startsWith(u"ntʃ")) cluster = 3;
    else if (rest.startsWith(u"mp")) cluster = 2;
    else if (rest.size() >= 2 && rest[0] == u'n' && QStringLiteral("sʃd").contains(rest[1])) cluster = 2;
    if (cluster == 0) continue;
    // The voice's stress counts only before f and θ, where it rarely errs
    // (pastel: pˈɑːstəl).
    const bool strong = rest[0] == u'f' || rest[0] == u'θ';
    const bool stressed = marked(reading, mine) || (strong && marked(british, voice)) ||
                          (!reading.contains(u'ˈ') && !reading.contains(u'ˌ'));
    if (!stressed && n + 1 != mine.size()) continue;
    // The consonants that follow the cluster, then what is left.
    qsizetype i = cluster;
    while (i < rest.size() && !isRecordVowel(rest[i]) && rest[i] != u' ') ++i;
    const QString tail = rest.mid(i);
    const bool consonantAfter = i > cluster;
    // Another consonant and a full vowel: a compound or a suffix of its own
    // (grasshopper, passport, pastime), not plastic or asteroid.
    const bool lightVowel = !tail.isEmpty() && (tail[0] == u'ə' || tail[0] == u'i') &&
                            !(tail.size() > 1 && tail[1] == u'ː');
    // After n and its consonant only -ə and -iŋ (slander, dancing; not rancid).
    const bool light = lightEnding.match(tail).hasMatch() && !(rest[0] == u'n' && tail.startsWith(u'i') && !tail.startsWith(u"iŋ"));
    if (!tail.isEmpty() && !light && !(consonantAfter && !lightVowel)) continue;
    out.replace(at, 1, QStringLiteral("ɑː"));
  }
  return out;
}

// Two more American vowels of a source that has only them, taken where the
// British voice says the British one in that syllable (same number of
// vowels): e before r and a vowel (parent ˈperənt, vary) is the SQUARE
// vowel ɛə (very, merit keep e: the voice says e there too); ɔː before f, θ
// or s (takeoff ˈteikɔːf, cough, loss) is the short ɔ (horse, course keep
// ɔː: so does the voice).
QString britishSquareAndClothVowels(const QString& reading, QStringView british, int* changes) {
  if (british.isEmpty()) return reading;
  const auto mine = nuclei(reading);
  const auto voice = nuclei(british);
  if (mine.size() != voice.size()) return reading;
  auto soundAfter = [&](qsizetype i) {
    while (i < reading.size() && (reading[i] == u'ˈ' || reading[i] == u'ˌ')) ++i;
    return i < reading.size() ? reading[i] : QChar();
  };
  QString out = reading;
  for (std::size_t n = mine.size(); n-- > 0;) {
    const auto [at, length] = mine[n];
    const QStringView mineVowel = QStringView(reading).sliced(at, length);
    const QStringView voiceVowel = british.sliced(voice[n].first, voice[n].second);
    const qsizetype after = at + length;
    if (mineVowel == u"e" && voiceVowel == u"ɛə" && after < reading.size() && reading[after] == u'r' &&
        isRecordVowel(soundAfter(after + 1))) {
      out.replace(at, 1, QStringLiteral("ɛə"));
      ++*changes;
    } else if (mineVowel == u"ɔː" && voiceVowel == u"ɔ" && QStringLiteral("fθs").contains(soundAfter(after))) {
      out.replace(at, 2, QStringLiteral("ɔ"));
      ++*changes;
    }
  }
  return out;
}

QChar firstSound(QStringView s) {
  for (QChar c : s)
    if (c != u'ˈ' && c != u'ˌ' && c != u',' && c != u' ') return c;
  return {};
}

// A '.' inside a form is the secondary stress, except between two forms of
// the whole word: those begin with the same sound and are stressed alike
// ("liv.laiv", "əˈbjuːs.əˈbjuːz"), where the stress mark's syllable and the
// rest differ ("ə.briːviˈeiʃən", "ˈblʌd.mɔbiːl").
std::vector<QString> splitDots(const QString& s, Notations& seen) {
  std::vector<QString> out;
  qsizetype from = 0;
  QString current;
  qsizetype i = s.indexOf(u'.');
  while (i >= 0) {
    qsizetype nextDot = s.indexOf(u'.', i + 1);
    const QStringView left = QStringView(s).sliced(from, i - from);
    const QStringView right = QStringView(s).sliced(i + 1, (nextDot < 0 ? s.size() : nextDot) - i - 1);
    const QChar l = firstSound(left), r = firstSound(right);
    if (!l.isNull() && l == r && hasPrimary(left) == hasPrimary(right)) {
      note(seen, Notation::DotVariants);
      out.push_back(current + left.toString());
      current.clear();
    } else {
      note(seen, Notation::DotStress);
      current += left.toString() + u'ˌ';
    }
    from = i + 1;
    i = nextDot;
  }
  out.push_back(current + QStringView(s).sliced(from).toString());
  return out;
}

struct Candidate {
  QString ipa;
  bool usable = true;  // British and whole
  bool hw = false;     // the source wrote hw for w
  bool twoStresses = false;  // the source stressed two syllables of one word as primary
};

}  // namespace

namespace {

// The syllable (vowel run) the primary stress mark stands before, or -1.
int stressedSyllable(QStringView s) {
  int n = 0;
  bool inVowel = false;
  for (QChar c : s) {
    if (c == u'ˈ') return n;
    const bool v = isRecordVowel(c) || (inVowel && c == u'ː');
    if (v && !inVowel) ++n;
    inVowel = v;
  }
  return -1;
}

}  // namespace

int pronunciationDistance(QStringView a, QStringView b) {
  // The stress on another syllable counts as two sounds (august ɔːˈgʌst, the
  // adjective, against ˈɔːgəst, the month); where the mark stands within the
  // syllable's consonants does not count.
  const int sa = stressedSyllable(a), sb = stressedSyllable(b);
  return editDistance(soundsOf(a), soundsOf(b)) + (sa >= 0 && sb >= 0 && sa != sb ? 2 : 0);
}

QString recordIpa(QStringView ipa) {
  Notations seen{};
  return britishLetters(foldLookAlikes(ipa, seen), seen);
}

QString readPhonetic(QStringView source, QStringView word, QStringView britishIpa, PhoneticStats* stats) {
  Notations seen{};
  QString s = foldLookAlikes(source, seen);
  // Labels: Chinese words (美 marks the American form), "IPA:".
  QString text;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (isCjk(s[i])) {
      note(seen, Notation::Labels);
      if (s[i] == u'美') text += QChar(kAmerican);
      continue;
    }
    if (QStringView(s).sliced(i).startsWith(u"IPA")) {
      note(seen, Notation::Labels);
      i += 2;
      continue;
    }
    text += s[i];
  }
  text = dropParentheses(text, seen);
  const bool oneWord = !word.contains(u' ');

  std::vector<Candidate> candidates;
  for (const Piece& piece : splitVariants(text, seen)) {
    const QString trimmed = piece.text.trimmed();
    if (trimmed.isEmpty()) continue;
    if (piece.american) note(seen, Notation::AmericanMarked);
    for (QString form : splitDots(trimmed, seen)) {
      form = form.trimmed();
      if (form.isEmpty()) continue;
      // An r-coloured vowel is the American form.
      bool usable = !piece.american && !form.contains(u'ɚ') && !form.contains(u'ɝ');
      if (form.startsWith(u'-') || form.endsWith(u'-')) {
        note(seen, Notation::Partial);
        usable = false;
      }
      while (form.startsWith(u'-')) form.remove(0, 1);
      while (form.endsWith(u'-')) form.chop(1);
      if (form.contains(u'-')) {
        note(seen, Notation::InnerHyphen);
        form.remove(u'-');
      }
      form.replace(u',', u'ˌ');
      // Two marks together: the stronger stands.
      for (qsizetype i = 0; i + 1 < form.size(); ++i)
        if ((form[i] == u'ˈ' || form[i] == u'ˌ') && (form[i + 1] == u'ˈ' || form[i + 1] == u'ˌ')) {
          note(seen, Notation::DoubledMarks);
          if (form[i] == u'ˈ') form[i + 1] = u'ˈ';
          form.remove(i--, 1);
        }
      QStringList forms{form.simplified()};
      if (oneWord && forms[0].contains(u' ')) {
        const QStringList parts = forms[0].split(u' ', Qt::SkipEmptyParts);
        const auto stressed = std::count_if(parts.begin(), parts.end(), [](const QString& p) { return hasPrimary(p); });
        if (stressed >= 2) {
          note(seen, Notation::BlankVariants);
          forms = parts;
        } else {
          note(seen, Notation::StrayBlank);
          forms[0].remove(u' ');
        }
      }
      for (const QString& f : forms)
        if (std::any_of(f.begin(), f.end(), isSoundLetter)) {  // not a lone mark
          QString ipa = britishLetters(f, seen);
          // wh is w in British speech (whet, whether); the source keeps the older hw.
          const bool hw = ipa.contains(QStringLiteral("hw"));
          ipa.replace(QStringLiteral("hw"), QStringLiteral("w"));
          // One word has one primary stress (afternoon ˌɑːftəˈnuːn, not ˈɑːftəˈnuːn).
          bool twice = false;
          ipa = QString::fromStdString(oneStress(ipa.toStdString(), &twice));
          candidates.push_back({ipa, usable, hw, twice});
        }
    }
  }

  if (stats && !source.trimmed().isEmpty()) {
    ++stats->sourcePhonetics;
    for (int n = 0; n < kNotations; ++n)
      if (seen[static_cast<std::size_t>(n)]) ++stats->notations[static_cast<std::size_t>(n)];
  }
  // The first British variant (the source puts the main sense's first: lead
  // liːd, live liv) that is within a sound of the nearest to the British
  // voice; one further off is another accent's (bath bæθ beside bɑːθ).
  int nearest = std::numeric_limits<int>::max();
  std::vector<int> distance(candidates.size(), 0);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!candidates[i].usable) continue;
    distance[i] = britishIpa.isEmpty() ? 0 : pronunciationDistance(candidates[i].ipa, britishIpa);
    nearest = std::min(nearest, distance[i]);
  }
  bool firstUsable = true;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!candidates[i].usable) continue;
    if (distance[i] > nearest + 1) {
      firstUsable = false;
      continue;
    }
    const QString bath = britishBathVowel(candidates[i].ipa, britishIpa);
    int others = 0;
    const QString out = britishSquareAndClothVowels(bath, britishIpa, &others);
    if (stats) {
      if (!firstUsable) stats->noteChange("a later variant, nearer the voice", word);
      if (candidates[i].hw) stats->noteChange("hw as w", word);
      if (candidates[i].twoStresses) stats->noteChange("two primary stresses: the first as secondary", word);
      if (bath != candidates[i].ipa) stats->noteChange("the American æ as the BATH vowel ɑː", word);
      if (others > 0) stats->noteChange("the American er and ɔː as the British ɛə and ɔ", word);
    }
    return out;
  }
  return {};
}

namespace {

// The endings of an adjective in -ful, its adverb and its noun.
constexpr const char16_t* kFulEndings[] = {u"ful", u"fully", u"fulness"};

// Nouns of measure in -ful keep the full vowel of their ending (handful
// ˈhændful), as learners' dictionaries print them.
bool measureNoun(const QString& word) {
  static const QStringList nouns = {
      QStringLiteral("armful"),    QStringLiteral("bagful"),    QStringLiteral("barrelful"), QStringLiteral("basketful"),
      QStringLiteral("bellyful"),  QStringLiteral("boatful"),   QStringLiteral("bottleful"), QStringLiteral("bowlful"),
      QStringLiteral("boxful"),    QStringLiteral("bucketful"), QStringLiteral("capful"),    QStringLiteral("carful"),
      QStringLiteral("cartful"),   QStringLiteral("cupful"),    QStringLiteral("eyeful"),    QStringLiteral("fistful"),
      QStringLiteral("glassful"),  QStringLiteral("handful"),   QStringLiteral("houseful"),  QStringLiteral("jarful"),
      QStringLiteral("jugful"),    QStringLiteral("lungful"),   QStringLiteral("mouthful"),  QStringLiteral("plateful"),
      QStringLiteral("pocketful"), QStringLiteral("potful"),    QStringLiteral("roomful"),   QStringLiteral("sackful"),
      QStringLiteral("shovelful"), QStringLiteral("skinful"),   QStringLiteral("spoonful"),  QStringLiteral("tablespoonful"),
      QStringLiteral("tankful"),   QStringLiteral("teaspoonful"), QStringLiteral("trayful"), QStringLiteral("truckful")};
  return nouns.contains(word);
}

// An adjective in -ful, its adverb and its noun in -ness end weakly: playful
// ˈpleifəl, carefully ˈkɛəfəli, usefulness ˈjuːsfəlnis, as British learners'
// dictionaries print them. The source writes the old full vowel (ˈpleiful),
// which the voice would then speak. full, fully and nouns of measure keep it.
QString weakFulEnding(const QString& ipa, QStringView word) {
  static const QRegularExpression said(QStringLiteral("(?<![\\x{02C8}\\x{02CC}])ful(i|nis|nəs)?$"));
  const QString w = word.toString().toLower();
  const bool spelt = std::any_of(std::begin(kFulEndings), std::end(kFulEndings), [&](const char16_t* e) {
    const QStringView ending(e);
    if (w.size() <= ending.size() || !w.endsWith(ending)) return false;
    const QChar before = w[w.size() - ending.size() - 1];  // a stem of letters: not full, fully
    return before >= u'a' && before <= u'z';
  });
  if (!spelt || measureNoun(w)) return ipa;
  QString out = ipa;
  out.replace(said, QStringLiteral("fəl\\1"));
  return out;
}

std::string codesAsRead(std::string_view sourceUtf8, std::string_view word, std::string_view synthesiserIpa,
                        PhoneticStats& stats, std::string_view otherCaseIpa) {
  if (sourceUtf8.starts_with(kWrittenPhonetic)) {
    sourceUtf8.remove_prefix(1);
    int unmapped = 0;
    std::string codes = corvex::ipaToCodes(QString::fromUtf8(sourceUtf8.data(), static_cast<qsizetype>(sourceUtf8.size())), &unmapped);
    stats.unmapped += unmapped;
    return codes;
  }
  const QString source = QString::fromUtf8(sourceUtf8.data(), static_cast<qsizetype>(sourceUtf8.size()));
  const QString w = QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
  const QString british =
      synthesiserIpa.empty()
          ? QString()
          : recordIpa(dictionaryIpa(QString::fromUtf8(synthesiserIpa.data(), static_cast<qsizetype>(synthesiserIpa.size()))));
  const bool hasSource = !source.trimmed().isEmpty();
  const QString read = hasSource ? readPhonetic(source, w, british, &stats) : QString();

  int readUnmapped = 0;
  const std::string readCodes = corvex::ipaToCodes(read, &readUnmapped);
  const std::string_view readFault =
      read.isEmpty() ? std::string_view(hasSource ? "unreadable" : "none") : phoneticFault(corvex::codesToIpa(readCodes), word);
  auto take = [&](const std::string& codes, int unmapped, std::string_view fault) {
    if (unmapped > 0) {
      stats.unmapped += unmapped;
      ++stats.entries;
    }
    if (!fault.empty() && !codes.empty()) ++stats.shownFaults[std::string(fault)];
    return codes;
  };
  if (readFault.empty() && !british.isEmpty() && pronunciationDistance(read, british) > 0) {
    // A slip of the source (habitual həˈhitʃuəl) gives a consonant that the
    // spelling cannot: the voice's then stands, where its own consonants fit
    // the spelling. A capitalised word shares its entry with the lower-case
    // one, and the source's phonetic may be the other's: where the voice
    // reads the two otherwise and the source's is nearer the lower-case
    // reading (Polish, the nationality, given polish's ˈpɔliʃ), the voice's
    // reading of the word as written stands. Otherwise the source's stays,
    // since the voice errs in vowels and stress far more often.
    const QString other =
        otherCaseIpa.empty()
            ? QString()
            : recordIpa(dictionaryIpa(QString::fromUtf8(otherCaseIpa.data(), static_cast<qsizetype>(otherCaseIpa.size()))));
    const bool otherWords = !other.isEmpty() && pronunciationDistance(other, british) > 0 &&
                            pronunciationDistance(read, other) < pronunciationDistance(read, british);
    const char* reason = !spelledBy(read, w) && spelledBy(british, w) ? "a sound the spelling cannot give: the voice's"
                         : otherWords ? "the lower-case word's given for a capitalised one: the voice's"
                                      : nullptr;
    int unmapped = 0;
    const std::string codes = corvex::ipaToCodes(british, &unmapped);
    if (reason && phoneticFault(corvex::codesToIpa(codes), word).empty()) {
      stats.noteChange(reason, w);
      ++stats.fromSynthesiser;
      return take(codes, unmapped, {});
    }
    // Further apart than a sound or two (a length mark is no sound of its own).
    QString a = read, b = british;
    a.remove(u'ː');
    b.remove(u'ː');
    if (pronunciationDistance(a, b) > 2) ++stats.farKept;
  }
  if (readFault.empty()) return take(readCodes, readUnmapped, {});
  if (hasSource) ++stats.refused[std::string(readFault)];

  if (!british.isEmpty()) {
    int unmapped = 0;
    const std::string codes = corvex::ipaToCodes(british, &unmapped);
    const std::string_view fault = phoneticFault(corvex::codesToIpa(codes), word);
    // The source's reading, faulty too, stays when the synthesiser's is no better.
    if (fault.empty() || read.isEmpty()) {
      if (!codes.empty()) ++stats.fromSynthesiser;
      return take(codes, unmapped, fault);
    }
  }
  if (read.isEmpty()) return {};
  return take(readCodes, readUnmapped, readFault);
}

}  // namespace

int syllableCount(QStringView ipa) {
  static const QStringList diphthongs = {QStringLiteral("ei"), QStringLiteral("ai"), QStringLiteral("ɔi"),
                                         QStringLiteral("əu"), QStringLiteral("au"), QStringLiteral("iə"),
                                         QStringLiteral("ɛə"), QStringLiteral("uə")};
  QString s = ipa.toString();
  s.remove(u'\u02C8').remove(u'\u02CC');
  int n = 0;
  for (qsizetype i = 0; i < s.size();) {
    if (!isRecordVowel(s[i])) {
      ++i;
      continue;
    }
    ++n;
    // A long vowel, a diphthong (a long vowel or diphthong and a schwa are two: fire ˈfaiə, lion ˈlaiən).
    if (i + 1 < s.size() && s[i + 1] == u'\u02D0') i += 2;
    else if (diphthongs.contains(s.mid(i, 2))) i += 2;
    else ++i;
  }
  // An l, n or m after a consonant other than these, or an l after n or m,
  // with no vowel after it, is a syllable of its own (table ˈteibl, buttons
  // ˈbʌtnz, seventh ˈsevnθ, prism ˈprizm, final ˈfainl, camel ˈkæml; not
  // film or kiln).
  static const QRegularExpression syllabic(QStringLiteral("([bdfgkpstvzʃʒθð][lnm]|[nmŋ]l)[^%1]*$")
                                               .arg(QStringView(kRecordVowels)));
  if (s.contains(syllabic)) ++n;
  return n;
}

std::string entryCodes(std::string_view sourceUtf8, std::string_view word, std::string_view synthesiserIpa,
                       PhoneticStats& stats, std::string_view otherCaseIpa) {
  std::string codes = codesAsRead(sourceUtf8, word, synthesiserIpa, stats, otherCaseIpa);
  QString ipa = corvex::codesToIpa(codes);
  if (ipa.contains(u' ') || ipa.contains(u'-')) return codes;  // a phrase keeps its marks
  int unmapped = 0;
  // A phonetic written for this suite stands as it is written.
  if (word.find("ful") != std::string_view::npos && !sourceUtf8.starts_with(kWrittenPhonetic)) {
    const QString wordText = QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
    if (const QString weak = weakFulEnding(ipa, wordText); weak != ipa) {
      stats.noteChange("the ending -ful with a schwa", wordText);
      ipa = weak;
      codes = corvex::ipaToCodes(ipa, &unmapped);
    }
  }
  const bool marked = ipa.contains(u'\u02C8') || ipa.contains(u'\u02CC');
  // A word of one syllable shows no stress mark, as learners' dictionaries
  // print it (screened skriːnd, not ˈskriːnd).
  if (syllableCount(ipa) <= 1) {
    if (!marked) return codes;
    QString bare = ipa;
    bare.remove(u'\u02C8').remove(u'\u02CC');
    return corvex::ipaToCodes(bare, &unmapped);
  }
  // A word of two syllables in one run of vowels or one vowel and a syllabic
  // consonant (hour auə, sadden sædn) is stressed on its first, as the rest
  // show it; a longer word without a mark is the source's fault, not guessed.
  if (!marked && nuclei(ipa).size() == 1)
    return corvex::ipaToCodes(QString(u'\u02C8') + ipa, &unmapped);
  // One word has one primary stress, also a hyphenated one the voice reads
  // as two (well-known ˌwelˈnəun, not ˈwelˈnəun).
  bool twice = false;
  const std::string one = oneStress(ipa.toStdString(), &twice);
  if (!twice) return codes;
  stats.noteChange("two primary stresses: the first as secondary", QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size())));
  return corvex::ipaToCodes(QString::fromStdString(one), &unmapped);
}

}  // namespace databuild
