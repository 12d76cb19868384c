#pragma once
// Reading comma-separated files as the word source ships them: fields may be
// quoted, quoted fields may hold commas, doubled quotes and line breaks, and
// lines may end in CR LF. Bytes are passed through unchanged (UTF-8 in, UTF-8 out).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

class CsvReader {
 public:
  // Reads from a file opened by the caller (not closed here).
  explicit CsvReader(std::FILE* file) : m_file(file) {}
  // Reads from text in memory (tests, small sources).
  explicit CsvReader(std::string_view text) : m_text(text), m_inMemory(true) {}

  // The next record's fields; false at the end of the input. A final line
  // without a line break still counts; an empty line gives one empty field.
  bool next(std::vector<std::string>& fields);
  // 1-based line on which the record last returned began (for messages).
  long recordLine() const { return m_recordLine; }
  // True when the last record ended inside an unclosed quote.
  bool unterminatedQuote() const { return m_unterminated; }

 private:
  int get();
  int peek();

  std::FILE* m_file = nullptr;
  std::string_view m_text;
  bool m_inMemory = false;
  std::size_t m_pos = 0;
  std::string m_buf;
  std::size_t m_bufPos = 0;
  long m_line = 1;
  long m_recordLine = 0;
  bool m_unterminated = false;
  int m_pending = -2;  // a byte read ahead, -2 when none
};

// The source writes line breaks inside a field as the two characters "\n"
// (and "\r", "\\" likewise). Turns them back into a line feed, nothing and a
// backslash; any other backslash stays as it is.
std::string unescapeField(std::string_view field);

}  // namespace databuild
