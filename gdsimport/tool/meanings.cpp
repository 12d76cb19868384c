#include "meanings.h"

#include "common/text.h"

namespace gdstool {

namespace {

// The lines of the converted text, without their line ends.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = next;
  }
  return lines;
}

std::string trimmed(std::string_view text) {
  std::string s(text);
  ktcomm::Ltrim(s);
  ktcomm::StrongRtrim(s);
  return s;
}

// A looked-up meaning as the book keeps it: its first line, trimmed; none when that is empty.
std::optional<std::string> usable(const std::optional<std::string>& meaning) {
  if (!meaning) return std::nullopt;
  std::string m = trimmed(std::string_view(*meaning).substr(0, meaning->find_first_of("\r\n")));
  if (m.empty()) return std::nullopt;
  return m;
}

}  // namespace

FilledText fillMissingMeanings(std::string_view converted, const MeaningLookup& meaningLibrary,
                               const MeaningLookup& dictionary) {
  FilledText out;
  out.text.reserve(converted.size());
  const std::vector<std::string_view> lines = linesOf(converted);
  auto put = [&](std::string_view line) {
    out.text.append(line);
    out.text.append("\r\n");
  };
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    const std::string_view wordLine = lines[i];
    const bool hasExplanation = i + 1 < lines.size();
    const std::string_view explanation = hasExplanation ? lines[i + 1] : std::string_view();
    const std::string word = trimmed(wordLine);
    if (!ktcomm::IsEnglishWord(word) || !trimmed(explanation).empty()) {
      // No word the engine takes, or a word with its meaning: as it is.
      put(wordLine);
      if (hasExplanation) put(explanation);
      continue;
    }
    std::optional<std::string> meaning = usable(meaningLibrary(word));
    if (!meaning) meaning = usable(dictionary(word));
    if (!meaning) {
      out.leftOut.push_back(word);
      continue;
    }
    put(wordLine);
    put(*meaning);
  }
  return out;
}

}  // namespace gdstool
