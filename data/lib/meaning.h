#pragma once
// Turning the source's Chinese meanings, inflections and phrases into the
// texts that book records and dictionary sections hold (code page 936).
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// Counts what the conversion to code page 936 had to replace.
struct TextStats {
  int unmapped = 0;  // characters outside the code page, written as '?'
  int shortened = 0; // meanings cut to fit a record
};

// One line of a translation: a part of speech ("vt.", may be empty) and its
// meanings in order.
struct SenseLine {
  QString pos;
  QStringList items;
  QString field;  // "计" for a specialist's line ("[计] ..."), shown as "【计】"; empty for the others
};

// Splits a translation (lines separated by line feeds) into sense lines.
// Lines that only name a field of knowledge ("[医] ...", "[网络] ...") are
// left out unless nothing else is there; then they keep their field, which
// the texts show as "【计】" (download: "【计】卸载，下栽", not a bare 卸载).
std::vector<SenseLine> parseTranslation(std::string_view utf8);

// The translation as the data shows it, for every text made from it (book
// records, dictionary meanings, phrase meanings, the meaning library, root
// glosses): meanings the content filter blocks (blockedSense: 与...性交)
// dropped, a line with none left dropped; then the lines ordered by what a
// learner meets first. `evidence` (may be null) tells how often the tagged
// corpus has the word in each part of speech; a line moves before an earlier
// one only on clear evidence:
//   - a numeral line ("num.") comes first;
//   - a line of a closed class the database lacks (prep., conj., pron., art.,
//     aux., int.) goes before a noun, verb or adjective line tagged fewer than
//     kClosedClassEvidence times (despite: prep. before n.; can: aux. before
//     vt. 装罐), never before an adverb line (about, on: prep. first);
//   - a noun, verb, adjective or adverb line goes before an earlier one when
//     tagged at least 3 times as often plus kOpenClassMargin (like: vt.
//     喜欢 before a. 相似的; please keeps adv. 请 before vt. 使高兴); an adverb
//     never before a closed-class line;
//   - lines without a part of speech keep their place; a word the database
//     does not know keeps the source's order.
// Specialist lines ("[医] ...") keep their order after the others.
class ContentFilter;
struct PosEvidence;
inline constexpr int kClosedClassEvidence = 20;
inline constexpr int kOpenClassMargin = 30;
// `name`: the word is capitalised (May, the month), so a closed class (May's
// aux. line, merged in by the source) never goes first.
std::string preparedTranslation(std::string_view translationUtf8, const PosEvidence* evidence,
                                const ContentFilter& filter, bool name = false);

// The translation led by a main sense: the line of part of speech `pos` (n,
// v, a, r, or a closed class: prep, conj, pron, art, aux, num, int; vi or vt
// for a verb's intransitive or transitive line, else its first verb line; a
// field's line does not count) goes first, `lead`'s terms at its front in their order
// and every other term of it after them; without such a line one is made of
// the lead terms. Other lines keep their order.
std::string ledTranslation(std::string_view translationUtf8, std::string_view pos, const QStringList& lead);

// The translation of an entry that holds two spellings (may, May) with the
// other spelling's terms taken out of their lines and put after the lead
// spelling's lines, each on a line of its part of speech that names the
// spelling: "n. 五月, 进行\nvi. 进军" with 五月 May's gives
// "n. 进行\nvi. 进军\nn. (May) 五月". Lines left without a term go; a field's
// line stays as it is.
std::string spellingTranslation(std::string_view translationUtf8, const QString& other, const QStringList& terms);

// The meaning of a book record: every part of speech gets its first meaning
// before any gets a second, and so on, as long as the text fits maxBytes in
// code page 936. Never splits a meaning or a character; a first meaning that
// alone is too long is cut at a character boundary. Record separators are
// replaced so the text cannot break the record.
std::string bookMeaning(std::string_view translationUtf8, std::size_t maxBytes, TextStats& stats);

// Whether a sense line's part-of-speech label ("vt.", "a.", "vt.&vi.") names
// the lexical database's part of speech `pos` (n, v, a, s, r).
bool labelHasPartOfSpeech(const QString& label, char pos);

// The first meaning of the translation's line for part of speech `pos`; the
// first meaning of its first line when pos is 0 or no line has it.
QString mainMeaning(std::string_view translationUtf8, char pos);

// The whole translation, one part of speech a line (for the dictionary).
QString fullMeaning(std::string_view translationUtf8);

// The inflections ("p:went/d:gone/i:going/3:goes") written out with Chinese
// labels, one a line: "过去式：went". Forms equal to the word are left out;
// the lemma of an inflected form is given as "原形：".
QString inflectionText(std::string_view exchange, std::string_view word);

// The phrase lines of a head word: each phrase with the head word replaced by
// "～", a blank and its meaning on one line ("～ up  放弃，停止").
struct Phrase {
  std::string phrase;       // UTF-8, as in the source
  std::string translation;  // UTF-8
};
QString phraseText(std::string_view head, const std::vector<Phrase>& phrases);

// Text to code page 936, counting what could not be mapped.
std::string gbk(const QString& text, TextStats& stats);

}  // namespace databuild
