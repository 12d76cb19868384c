// Card getters and drawers: the same record rules as book words, read from the
// card library (a card id is the position of the card's first byte).
#include "engine/booklib.h"
#include "engine/cards.h"
#include "engine/state.h"
#include "engine/textlib.h"
#include "engine/vcapi/vc_text_draw.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/codepage.h"

#include <QFontMetrics>
#include <QPainter>

namespace corvex {
namespace {

// Reads card records from the card library with the book-record parser, then returns one field or
// draws it. cardRecord refuses negative ids, a closed library and empty reads, so each getter then
// returns -1 and each drawer draws nothing. These constants are the byte counts read at a card id
// for each field.
constexpr std::size_t kCardWordRead = 60;
constexpr std::size_t kCardPronRead = 64;
constexpr std::size_t kCardMeaningRead = 190;
// Words up to this many bytes are drawn centred on one line; longer ones wrap from an offset
// corner.
constexpr std::size_t kCardOneLineWord = 22;

std::optional<booklib::BookRecord> cardRecord(std::int32_t cardId, std::size_t span) {
  if (cardId < 0 || !cardLibIsOpen()) return std::nullopt;
  const std::string raw = readCardLib(cardId, span);
  if (raw.empty()) return std::nullopt;
  return booklib::parseRecord(raw);
}

}  // namespace

int vcGetCardEnglishWord(std::int32_t cardId, std::string& word) {
  word.clear();
  auto rec = cardRecord(cardId, kCardWordRead);
  if (!rec) return -1;
  word = rec->word;
  return static_cast<int>(word.size()) + 1;
}

int vcGetCardPron(std::int32_t cardId, std::string& pron) {
  pron.clear();
  auto rec = cardRecord(cardId, kCardPronRead);
  if (!rec) return -1;
  pron = rec->pron;
  return pron.empty() ? 0 : static_cast<int>(pron.size()) + 1;
}

int vcGetCardExplain(std::int32_t cardId, std::string& meaning) {
  meaning.clear();
  auto rec = cardRecord(cardId, kCardMeaningRead);
  if (!rec) return -1;
  meaning = rec->meaning;
  return static_cast<int>(meaning.size()) + 1;
}

void vcDispWordOnCard(std::int32_t cardId, QPainter& painter, const QRect& rect) {
  auto rec = cardRecord(cardId, booklib::kWordSpan);
  if (!rec) return;
  // The upper-case setting applies to fullWord, so the drawn text may differ from what
  // vcGetCardEnglishWord returns.
  const std::string word = engine().base.m_upperCaseFlag ? upperAscii(rec->fullWord) : rec->fullWord;
  if (word.size() <= kCardOneLineWord)
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, lexor::fromGbk(word));
  else
    painter.drawText(rect.translated(10, 15), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lexor::fromGbk(word));
}

void vcDispPronunOnCard(std::int32_t cardId, QPainter& painter, int x, int y) {
  auto rec = cardRecord(cardId, kCardPronRead);
  // Bare brackets count as no pronunciation and draw nothing.
  if (!rec || rec->pron.empty() || rec->pron == "[]") return;
  DrawPronText(painter, rec->pron, x, y);
}

void vcDispExplainOnCard(std::int32_t cardId, QPainter& painter, const QRect& rect) {
  auto rec = cardRecord(cardId, kCardMeaningRead);
  if (!rec) return;
  // Grade marks are removed after the grade is joined to the meaning.
  const std::string text = spaceBeforeChinese(removeGradeMarks(rec->grade + rec->meaning));
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lexor::fromGbk(text));
}

}  // namespace corvex
