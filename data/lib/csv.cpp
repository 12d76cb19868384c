/*
 * Splits comma-separated input into records, one byte at a time, read either from a file in 64 KiB
 * chunks or from text in memory. get returns the next byte, or -1 at the end. peek reads one byte
 * ahead into m_pending, and get hands that byte back before reading more. next uses this lookahead
 * to tell a doubled quote from a closing quote, and CR LF from a lone CR. Lines are counted on
 * every LF, inside quotes too, so recordLine stays right across multi-line fields. unescapeField
 * works on a single field and is not called by the reader.
 */
#include "data/lib/csv.h"

namespace databuild {

int CsvReader::get() {
  // -2 means no byte is held; -1, the end of input, can be held like any byte.
  if (m_pending != -2) {
    int c = m_pending;
    m_pending = -2;
    return c;
  }
  if (m_inMemory) {
    if (m_pos >= m_text.size()) return -1;
    return static_cast<unsigned char>(m_text[m_pos++]);
  }
  if (m_bufPos >= m_buf.size()) {
    m_buf.resize(1 << 16);
    std::size_t n = std::fread(m_buf.data(), 1, m_buf.size(), m_file);
    m_buf.resize(n);
    m_bufPos = 0;
    if (n == 0) return -1;
  }
  return static_cast<unsigned char>(m_buf[m_bufPos++]);
}

int CsvReader::peek() {
  if (m_pending == -2) m_pending = get();
  return m_pending;
}

bool CsvReader::next(std::vector<std::string>& fields) {
  fields.clear();
  m_unterminated = false;
  int c = peek();
  // Peeking keeps the byte for the loop. Empty input gives no record, while an empty line gives
  // one empty field.
  if (c == -1) return false;
  m_recordLine = m_line;
  std::string field;
  bool quoted = false;     // inside a quoted part
  for (;;) {
    c = get();
    if (c == -1) {
      if (quoted) m_unterminated = true;
      fields.push_back(std::move(field));
      return true;
    }
    if (quoted) {
      if (c == '"') {
        // Example: "a""b" yields a"b. A quote followed by anything else closes the quoted part,
        // and any bytes after it still join the same field.
        if (peek() == '"') {
          get();
          field.push_back('"');
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++m_line;
        field.push_back(static_cast<char>(c));
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && peek() == '\n') {
      // CR LF ends the record like LF; a lone CR stays in the field.
    } else if (c == '\n') {
      ++m_line;
      fields.push_back(std::move(field));
      return true;
    } else {
      field.push_back(static_cast<char>(c));
    }
  }
}

std::string unescapeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    // A lone backslash at the very end has nothing after it, so it is copied as it is.
    if (c == '\\' && i + 1 < field.size()) {
      char n = field[i + 1];
      if (n == 'n') {
        out.push_back('\n');
        ++i;
        continue;
      }
      if (n == 'r') {
        ++i;
        continue;
      }
      if (n == '\\') {
        out.push_back('\\');
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace databuild
