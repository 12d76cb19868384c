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
void appendOneLine(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else {
      out += c;
    }
  }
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
  // The learner's file, read as it is: nothing in its folder is recovered.
  if (!lexor::openChosenForReading(in)) return -1;
  // The size of what was opened (the name may lead elsewhere by now); a file
  // that grows while it is read is read no further than the cap.
  const qint64 held = in.size();
  if (held < 0 || static_cast<std::uint64_t>(held) > kMaxWordFileBytes) return -1;
  // Read whole, in one go: a read per field costs more than the decoding.
  // Only what the file holds is asked for: QIODevice::read allocates all it
  // is asked for up front, whatever the file's size.
  const QByteArray bytes = in.read(held);
  const std::string_view file(bytes.constData(), static_cast<std::size_t>(bytes.size()));

  const GdsLayout& layout = layoutForPath(inPath);
  text.reserve(file.size());
  auto line = [&text](std::string_view field) {
    appendOneLine(text, fieldText(field));
    text.append("\r\n");
  };
  // A record cut short keeps its word line when the word field is whole.
  for (std::size_t at = layout.header; at + layout.wordBytes <= file.size(); at += layout.recordBytes()) {
    line(file.substr(at, layout.wordBytes));
    const std::size_t explain = at + layout.wordBytes + layout.skipBytes;
    if (explain + layout.explainBytes > file.size()) break;
    line(file.substr(explain, layout.explainBytes));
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
