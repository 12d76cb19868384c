#pragma once
// Text helpers of the common library. All text is code page 936 (GBK) bytes;
// a "blank" is a space or a tab. No helper ever splits a double-byte character.
#include <cstddef>
#include <string>
#include <string_view>

namespace ktcomm {

// 1 when the text is a phrase (two or more words separated by blanks), else 0.
int vcIsExpress(std::string_view text);

// Nonzero when the text (blanks at both ends ignored) is an English word or
// phrase: it starts with an ASCII letter and holds only ASCII letters, digits,
// blanks, '-', '\'' and '.'. Anything with a Chinese character is not.
int IsEnglishWord(std::string_view text);

// Looks for `text` in `sentence` as a whole word: letters are compared without
// regard to case, and an end of `text` that is a letter must not touch another
// letter of the sentence. Matches start only on character boundaries.
// Nonzero when found, with the byte offset of the first match in `position`.
int vcIsWordInSentence(std::string_view sentence, std::string_view text, int& position);

// Characters before the first zero byte: a double-byte character counts once.
// Use it to measure text for display (the QString form has this many characters).
int vcMystrlen(std::string_view text);
// Bytes before the first zero byte: the length to cut a byte buffer at its end.
int vcTextLength(std::string_view text);

// In-place trimming; each returns the new length in bytes.
// Trailing blanks, CR and LF.
int StrongRtrim(std::string& text);
// Leading blanks.
int Ltrim(std::string& text);
// Treats `buffer` as a fixed field of `size` bytes: keeps at most `size` bytes
// (without splitting a double-byte character), cuts at the first zero byte and
// removes trailing blanks.
int CStrRtrim(std::string& buffer, std::size_t size);

// Breaks the text into lines of at most `width` bytes, joined by CR, never
// inside a double-byte character. A CR or LF already in the text ends a line.
// Returns the new length. A width of 0 leaves the text as it is.
int BreakLine(std::string& text, std::size_t width);

}  // namespace ktcomm
