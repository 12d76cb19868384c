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
};

// Splits a translation (lines separated by line feeds) into sense lines.
// Lines that only name a field of knowledge ("[医] ...", "[网络] ...") are
// left out unless nothing else is there; then their label is dropped.
std::vector<SenseLine> parseTranslation(std::string_view utf8);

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
