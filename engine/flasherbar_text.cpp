// The flasher bar's word, phonetics and explanation, read from the open book
// library at every call.
#include "engine/booklib.h"
#include "engine/flasherbar_draw.h"
#include "engine/phonetics.h"
#include "engine/state.h"
#include "engine/vcapi/vc_side_bar.h"
#include "platform/codepage.h"

#include <QPainter>

namespace corvex {

namespace {

// The getters' rules: the word from 40 bytes, the phonetics from the 64
// bytes after the '$', the explanation from 98 bytes without its grade mark.
std::string barWord(std::int32_t pos) {
  const auto raw = booklib::readRecord(pos, booklib::kWordSpan);
  return raw ? booklib::getterWord(*raw) : std::string();
}

std::string barExplain(std::int32_t pos) {
  const auto raw = booklib::readRecord(pos, booklib::kGetterSpan);
  return raw ? booklib::parseRecord(*raw).meaning : std::string();
}

void setEdges(int x, int y, QSize size, int& right, int& bottom) {
  right = x + size.width();
  bottom = y + size.height();
}

}  // namespace

namespace bar {

QString pronText(std::int32_t pos) {
  const auto raw = booklib::readRecord(pos, booklib::kPronSpan);
  const std::string pron = raw ? booklib::parseRecord(*raw).pron : std::string();
  if (pron.size() < 2) return QStringLiteral("//");
  return QStringLiteral("/  ") + codesToIpa(std::string_view(pron).substr(1, pron.size() - 2)) +
         QStringLiteral("/");
}

}  // namespace bar

int vcDispToutouWord(std::int32_t pos, QPainter& dc, int x, int y, int& right, int& bottom) {
  std::string word = barWord(pos);
  if (word.empty()) return 0;
  if (engine().base.m_browseUpperCaseFlag) word = lexor::gbkToUpperAscii(word);
  setEdges(x, y, bar::drawText(dc, x, y, lexor::fromGbk(word)), right, bottom);
  return 1;
}

int vcDispToutouPron(std::int32_t pos, QPainter& dc, int x, int y, int& right, int& bottom) {
  setEdges(x, y, bar::drawText(dc, x, y, bar::pronText(pos)), right, bottom);
  return 1;
}

int vcDispToutouExplain(std::int32_t pos, QPainter& dc, int x, int y, int& right, int& bottom, int drawFlag) {
  const std::string meaning = barExplain(pos);
  if (meaning.empty()) return 0;
  const QString text = lexor::fromGbk(meaning);
  setEdges(x, y, drawFlag ? bar::drawText(dc, x, y, text) : bar::measureText(dc, text), right, bottom);
  return 1;
}

}  // namespace corvex
