#include "gdsimport.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>
#include <array>

namespace gdsimport {

const GdsLayout& layoutForPath(std::string_view path) {
  const bool gds = path.find(".gds") != std::string_view::npos || path.find(".GDS") != std::string_view::npos;
  return gds ? kGdsLayout : kDefaultLayout;
}

int IsTrimChar(unsigned char byte) {
  switch (byte) {
    case 9: case 10: case 13: case 26: case ' ':
      return 1;
    default:
      return byte >= '0' && byte <= '9' ? 1 : 0;
  }
}

std::string_view TrimFieldEnd(std::string_view text) {
  std::size_t len = text.size();
  while (len > 1 && IsTrimChar(static_cast<unsigned char>(text[len - 1]))) --len;
  return text.substr(0, len);
}

std::string_view StripLeadingStars(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == '*') ++i;
  return text.substr(i);
}

std::string_view fieldText(std::string_view raw) {
  return StripLeadingStars(TrimFieldEnd(raw.substr(0, raw.find('\0'))));
}

namespace {

// A field is one line of the output: a line break inside it (CR LF, CR or LF)
// becomes one blank, so the word and explanation lines that follow stay paired.
std::string oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int DecodeWordFile(std::string_view inPath, std::string& text) {
  text.clear();
  const QString inFile = lexor::resolveGbkPath(inPath);
  // Only a regular file no larger than the cap, which bounds the text too
  // (never more than a record's bytes plus four line ends per record). A FIFO
  // would block the open.
  const std::int64_t inBytes = lexor::fileSize(inFile);
  if (inBytes < 0 || static_cast<std::uint64_t>(inBytes) > kMaxWordFileBytes) return -1;
  QFile in(inFile);
  if (!lexor::openForReading(in)) return -1;

  const GdsLayout& layout = layoutForPath(inPath);
  if (!in.seek(static_cast<qint64>(layout.header))) return 0;
  text.reserve(static_cast<std::size_t>(inBytes));
  auto line = [&text](std::string_view field) { text.append(oneLine(field)).append("\r\n"); };
  std::array<char, kLargestField + 1> field{};  // one field at a time, on this call's stack
  auto readField = [&](std::size_t size) {
    return in.read(field.data(), static_cast<qint64>(size)) == static_cast<qint64>(size);
  };
  for (;;) {
    if (!readField(layout.wordBytes)) break;
    line(fieldText(std::string_view(field.data(), layout.wordBytes)));
    if (!readField(layout.skipBytes) || !readField(layout.explainBytes)) break;
    line(fieldText(std::string_view(field.data(), layout.explainBytes)));
  }
  return 0;
}

int ConvertPgyToTxt(std::string_view inPath, std::string_view outPath) {
  lexor::AtomicFile out(lexor::resolveGbkPath(outPath));
  if (!out.open()) return -1;
  std::string text;
  if (DecodeWordFile(inPath, text) != 0) return -1;
  if (!out.write(text) || !out.commit()) return -3;
  return 0;
}

void vcLoadGdsimport() {}

}  // namespace gdsimport
