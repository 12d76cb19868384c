#include "codepage.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace lexor {
namespace {

// One converter per direction and thread; iconv_t is not safe to share.
struct Iconv {
  iconv_t cd;
  Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Iconv() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
  void reset() { iconv(cd, nullptr, nullptr, nullptr, nullptr); }
};

Iconv& encoder() {
  thread_local Iconv cv("CP936", "UTF-8");
  return cv;
}
Iconv& decoder() {
  thread_local Iconv cv("UTF-8", "CP936");
  return cv;
}

// Converts one complete input; returns false if any byte could not be converted.
bool convertAll(Iconv& cv, const char* in, std::size_t inLen, std::string& out) {
  if (!cv.ok()) return false;
  cv.reset();
  std::string buf(inLen * 4 + 16, '\0');
  char* src = const_cast<char*>(in);
  std::size_t srcLeft = inLen;
  char* dst = buf.data();
  std::size_t dstLeft = buf.size();
  std::size_t r = iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft);
  if (r == static_cast<std::size_t>(-1) || srcLeft != 0) return false;
  out.append(buf.data(), buf.size() - dstLeft);
  return true;
}

}  // namespace

std::string toGbk(QStringView text, int* unmapped) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()) * 2);
  // Fast path: plain ASCII.
  bool ascii = true;
  for (QChar c : text) {
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    for (QChar c : text) out.push_back(static_cast<char>(c.unicode()));
    return out;
  }
  // Convert code point by code point so one unmappable character costs one '?'.
  const QString s = text.toString();
  for (qsizetype i = 0; i < s.size();) {
    char32_t cp = s.at(i).unicode();
    qsizetype len = 1;
    if (QChar::isHighSurrogate(cp) && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
      len = 2;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else {
      QByteArray u8 = s.mid(i, len).toUtf8();
      if (!convertAll(encoder(), u8.constData(), static_cast<std::size_t>(u8.size()), out)) {
        out.push_back('?');
        if (unmapped) ++*unmapped;
      }
    }
    i += len;
  }
  return out;
}

std::string userTextToGbk(std::string_view bytes, int* unmapped) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const bool bom = bytes.substr(0, kBom.size()) == kBom;
  if (bom) bytes.remove_prefix(kBom.size());
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::string(bytes);
  if (!bom && !QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8())
    return std::string(bytes);
  return toGbk(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())), unmapped);
}

QString fromGbk(std::string_view bytes) {
  // Plain ASCII is the same in GBK: most names and records are, and need no converter.
  std::size_t i = 0;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  if (i == bytes.size()) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  Iconv& cv = decoder();
  // Converted as UTF-8 in one buffer, a run at a time: the converter stops at a bad
  // character, which is read on its own as below, and the run after it goes on.
  std::string utf8(bytes.substr(0, i));
  while (i < bytes.size()) {
    if (cv.ok()) {
      cv.reset();
      const std::size_t had = utf8.size();
      std::size_t srcLeft = bytes.size() - i;
      utf8.resize(had + srcLeft * 4 + 16);
      char* src = const_cast<char*>(bytes.data() + i);
      char* dst = utf8.data() + had;
      std::size_t dstLeft = utf8.size() - had;
      const std::size_t r = iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft);
      utf8.resize(utf8.size() - dstLeft);
      i = bytes.size() - srcLeft;
      if (r != static_cast<std::size_t>(-1) && srcLeft == 0) break;
    }
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      utf8.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // A lead byte is read with the byte after it; only the bad byte is lost, so what
    // follows it (a line end, say) is read on its own.
    const std::size_t len = (isGbkLeadByte(b) && i + 1 < bytes.size()) ? 2 : 1;
    char piece[16];
    char* src = const_cast<char*>(bytes.data() + i);
    std::size_t srcLeft = len;
    char* dst = piece;
    std::size_t dstLeft = sizeof piece;
    if (cv.ok()) cv.reset();
    if (cv.ok() && iconv(cv.cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) && srcLeft == 0) {
      utf8.append(piece, sizeof piece - dstLeft);
      i += len;
    } else {
      utf8.append("\xEF\xBF\xBD");  // U+FFFD
      ++i;
    }
  }
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::size_t gbkCutLength(std::string_view bytes, std::size_t maxBytes) {
  if (bytes.size() <= maxBytes) return bytes.size();
  std::size_t i = 0;
  while (i < maxBytes) {
    std::size_t step = gbkCharLength(bytes, i);
    if (i + step > maxBytes) break;
    i += step;
  }
  return i;
}

std::string gbkCut(std::string_view bytes, std::size_t maxBytes) {
  return std::string(bytes.substr(0, gbkCutLength(bytes, maxBytes)));
}

std::size_t gbkCharCount(std::string_view bytes) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < bytes.size(); ++n)
    i += gbkCharLength(bytes, i);
  return n;
}

namespace {
template <typename F>
std::string mapAscii(std::string_view bytes, F f) {
  std::string out(bytes);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (gbkCharLength(out, i) == 2) {
      ++i;  // skip the trail byte
      continue;
    }
    out[i] = static_cast<char>(f(static_cast<unsigned char>(out[i])));
  }
  return out;
}
}  // namespace

std::string gbkToLowerAscii(std::string_view bytes) {
  return mapAscii(bytes, [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; });
}
std::string gbkToUpperAscii(std::string_view bytes) {
  return mapAscii(bytes, [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; });
}

}  // namespace lexor
