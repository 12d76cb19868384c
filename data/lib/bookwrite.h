#pragma once
// Book records made from source entries, and books written through the
// engine's record format and index writer.
#include "data/lib/ecdict.h"
#include "data/lib/meaning.h"
#include "data/lib/phonetic.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// Bytes of a record that the reading rules fix: a getter sees 98 bytes after
// the '$' (word, pronunciation and meaning together), and the ']' of the
// pronunciation stands no later than byte 62 counted from the '$'.
inline constexpr std::size_t kRecordGetterBytes = 98;
inline constexpr std::size_t kPronCloseAt = 62;

struct BookWord {
  std::string word;     // ASCII
  std::string pron;     // phonetic codes, without brackets
  std::string meaning;  // code page 936
};

// A record for an entry: the pronunciation when it fits (else none; the
// synthesiser's when the source has none), and the meaning shortened so that
// the whole record lies within the getters' 98 bytes.
BookWord bookWord(const Entry& e, std::string_view synthesiserIpa, TextStats& text, PhoneticStats& phon,
                  std::string_view otherCaseIpa = {});

// The pronunciation codes a record of the entry `word` shows: entryCodes,
// none when they do not fit before the record's ']'. The speech workers use
// it to speak what the record shows.
std::string recordPronunciation(std::string_view sourcePhonetic, std::string_view word, std::string_view synthesiserIpa,
                                PhoneticStats& phon, std::string_view otherCaseIpa = {});

// Writes <folder>/<id>.lib and the index <folder>/<id> (through the engine's
// index writer). False with a message on a write failure.
bool writeBook(const QString& folder, std::string_view id, const std::vector<BookWord>& words, QString* error);

}  // namespace databuild
