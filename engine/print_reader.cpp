// Readers of realcard.tmp for the card printing program, and the line-by-line
// hand-out of a broken meaning.
#include "engine/state.h"
#include "engine/vcapi/vc_text_print.h"
#include "common/text.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QString>

namespace corvex {
namespace {

constexpr std::uint64_t kCardTmpMax = 16ull << 20;
constexpr std::size_t kPrintedLineBytes = 30;

// The next line as a line-by-line reader with a buffer of maxBytes + 1 gives it:
// at most maxBytes bytes, its LF included. A longer line goes on at the next
// call, or its rest is skipped. Never ends inside a double-byte character.
// Trailing blanks and line ends removed; -1 at the end of the file.
int nextLine(std::size_t maxBytes, bool skipRest, std::string& line) {
  line.clear();
  TextState& s = engine().text;
  if (!s.m_cardTmpOpen || s.m_cardTmpPos >= s.m_cardTmp.size()) return -1;
  std::string_view rest = std::string_view(s.m_cardTmp).substr(s.m_cardTmpPos);
  std::size_t lf = rest.find('\n');
  std::size_t take = lf == std::string_view::npos ? rest.size() : lf + 1;
  bool whole = take <= maxBytes;
  if (!whole) {
    take = lexor::gbkCutLength(rest, maxBytes);
    if (take == 0) take = 1;
  }
  line.assign(rest.substr(0, take));
  s.m_cardTmpPos += take;
  if (!whole && skipRest) s.m_cardTmpPos = lf == std::string_view::npos ? s.m_cardTmp.size() : s.m_cardTmpPos + (lf + 1 - take);
  return ktcomm::StrongRtrim(line);
}

}  // namespace

int vcOpenCardWordTmp() {
  TextState& s = engine().text;
  s.m_cardTmpOpen = false;
  s.m_cardTmp.clear();
  s.m_cardTmpPos = 0;
  auto file = lexor::readFile(lexor::resolvePath(QStringLiteral("realcard.tmp")), kCardTmpMax);
  if (!file) return -1;
  s.m_cardTmp.assign(file.data.begin(), file.data.end());
  s.m_cardTmpOpen = true;
  return 0;
}

void vcCloseCardWordTmp() {
  TextState& s = engine().text;
  s.m_cardTmpOpen = false;
  s.m_cardTmp.clear();
  s.m_cardTmpPos = 0;
}

int vcGetWordFromRealCardFile(std::string& line) {
  int n = nextLine(39, false, line);
  if (n < 0) return -1;
  return lexor::gbkToLowerAscii(line) == "@@@@" ? 0 : n;
}

int vcGetPronFromRealCardFile(std::string& line) { return nextLine(39, false, line); }

int vcGetMeanFromRealCardFile(std::string& line) {
  if (nextLine(89, true, line) < 0) return -1;
  return ktcomm::BreakLine(line, 22);
}

int vcPreparePrintedCardMean(std::string_view text, std::string& line, int flag) {
  std::size_t& pos = engine().text.m_printedMeanPos;
  line.clear();
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  if (flag == -1 || pos > text.size()) {
    pos = 0;
    return -1;
  }
  std::size_t cr = std::min(text.size(), text.find('\r', pos));
  std::string_view piece = text.substr(pos, cr - pos);
  if (piece.size() > kPrintedLineBytes) {
    // A long line is handed out in parts, so the caller's loop always ends.
    std::size_t take = std::max<std::size_t>(1, lexor::gbkCutLength(piece, kPrintedLineBytes));
    line.assign(piece.substr(0, take));
    pos += take;
    return ktcomm::vcMystrlen(line);
  }
  line.assign(piece);
  // At the end of the text the next call finds the meaning used up.
  pos = cr < text.size() ? cr + 1 : text.size() + 5;
  return line.empty() ? -1 : ktcomm::vcMystrlen(line);
}

}  // namespace corvex
