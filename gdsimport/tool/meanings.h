#pragma once
// The converted word file before it becomes a book: a record whose
// explanation is empty (or missing, when the file's last record is cut after
// its word) takes its meaning from the meaning library or else from the
// dictionary, as the engine's import rule gives a word without a meaning
// line; a record that gets no meaning from any of them is left out, so the
// book never holds a word without a meaning.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdstool {

// The meaning of a word (GBK), or none when the source has none.
using MeaningLookup = std::function<std::optional<std::string>(const std::string& word)>;

struct FilledText {
  std::string text;                   // word and explanation lines, CR LF, every English word with a meaning
  std::vector<std::string> leftOut;   // the English words left out for want of a meaning, in file order
};

// `converted` is ConvertPgyToTxt's output: a word line and an explanation line
// per record, the last record possibly without its explanation line. Records
// whose word line is no English word pass unchanged (the engine skips them).
// A looked-up meaning is its first line, blanks trimmed.
FilledText fillMissingMeanings(std::string_view converted, const MeaningLookup& meaningLibrary,
                               const MeaningLookup& dictionary);

}  // namespace gdstool
