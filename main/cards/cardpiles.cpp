#include "main/cards/cardpiles.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"

#include <algorithm>
#include <map>

namespace lexmain {

namespace {

using lexor::MsgIcon;

CardOutcome failure(const QString& text, MsgIcon icon = MsgIcon::Warning) {
  CardOutcome out;
  out.message = text;
  out.icon = icon;
  out.ok = false;
  return out;
}

// A box's card count with its file closed again; -1 when it is missing.
int boxCount(int box) {
  const int n = corvex::vcOpenAndGetCardNum(box);
  corvex::vcCloseCardFile();
  return n;
}

void mirrorGlobals(int openBox, int mainCount) {
  globals().OpenCardBox = openBox;
  globals().MainPileCount = mainCount;
}

}  // namespace

QString pileCounter(int index, int count) {
  if (count <= 0 || index < 0) return QStringLiteral("0");
  return QStringLiteral(" %1 / %2").arg(index + 1).arg(count);
}

CardPiles::CardPiles()
    : emptyBox([](int box, std::span<const std::int32_t> cards) {
        return corvex::vcWriteOpenedCardFile(box, cards, {}, 0);
      }) {
  mirrorGlobals(-1, 0);
}

CardOutcome CardPiles::open(int box) {
  m_openBox = -1;
  globals().CurBookTitle = QStringLiteral("card%1").arg(box);
  const int count = corvex::vcOpenAndGetCardNum(box);
  CardOutcome out;
  if (count == -1) {
    out = failure(QString::fromUtf8(kMsgBoxMissing));
  } else if (count == 0) {
    out = failure(QString::fromUtf8(kMsgBoxEmpty));
  } else {
    std::vector<std::int32_t> ids;
    std::int32_t saved = 0;
    if (count < 0 || corvex::vcReadCardFile(ids, saved) != 0) out = failure(QString::fromUtf8(kMsgBoxRead));
    else {
      for (int p = 0; p <= kTmpPiles; ++p) at(p) = CardPile{};
      CardPile& main = at(0);
      m_onDisk = ids;
      main.cards = std::move(ids);
      // A saved position outside the pile opens it at its first card.
      main.index = saved < 0 || saved >= main.count() ? 0 : saved;
      main.counter = pileCounter(main.index, main.count());
      m_openBox = box;
      out.piles = {0, 1, 2, 3};
    }
  }
  corvex::vcCloseCardFile();
  // Another program (the test centre's result window, the flasher) may have
  // made cards since the library was opened; it replaced card.lib to do so,
  // so the box's cards are read from the library as it is now.
  if (m_openBox >= 0) corvex::vcOpenCardLib();
  mirrorGlobals(m_openBox, m_openBox >= 0 ? at(0).count() : 0);
  return out;
}

CardOutcome CardPiles::close() {
  if (!boxIsOpen()) return {};
  const CardPile& main = at(0);
  std::vector<std::int32_t> all = main.cards;
  for (int p = 1; p <= kTmpPiles; ++p) all.insert(all.end(), pile(p).cards.begin(), pile(p).cards.end());
  if (corvex::vcWriteOpenedCardFile(m_openBox, m_onDisk, all, std::max(main.index, 0)) != 0)
    return failure(QString::fromUtf8(kMsgCloseWrite));
  CardOutcome out;
  out.boxLabels = {m_openBox};
  for (int p = 0; p <= kTmpPiles; ++p) {
    at(p) = CardPile{};
    out.piles.push_back(p);
  }
  m_openBox = -1;
  m_onDisk.clear();
  mirrorGlobals(-1, 0);
  return out;
}

void CardPiles::adopt(const std::vector<std::int32_t>& written) {
  std::map<std::int32_t, int> left;
  for (std::int32_t id : written) ++left[id];
  for (int p = 0; p <= kTmpPiles; ++p) {
    CardPile& pl = at(p);
    const std::int32_t current = pl.current();
    std::vector<std::int32_t> kept;
    for (std::int32_t id : pl.cards)
      if (auto it = left.find(id); it != left.end() && it->second > 0) {
        --it->second;
        kept.push_back(id);
      }
    if (kept.size() == pl.cards.size()) continue;
    pl.cards = std::move(kept);
    const auto still = std::find(pl.cards.begin(), pl.cards.end(), current);
    pl.index = pl.empty() ? -1 : still != pl.cards.end() ? static_cast<int>(still - pl.cards.begin()) : 0;
    pl.counter = pileCounter(pl.index, pl.count());
  }
  // What is left in the box was put in by another program: it shows in the main pile.
  CardPile& main = at(0);
  bool added = false;
  for (std::int32_t id : written)
    if (auto it = left.find(id); it != left.end() && it->second > 0) {
      --it->second;
      main.cards.push_back(id);
      added = true;
    }
  // Their records came with a new card library: the window reads that one.
  if (added) corvex::vcOpenCardLib();
  if (main.index < 0 && !main.empty()) main.index = 0;
  main.counter = pileCounter(main.index, main.count());
  m_onDisk = written;
  globals().MainPileCount = main.count();
}

void CardPiles::leafTo(int p, int position) {
  CardPile& pl = at(p);
  if (position < 0 || position >= pl.count()) return;
  pl.index = position;
  pl.side = 0;
  pl.counter = pileCounter(pl.index, pl.count());
}

int CardPiles::sourcePile(DragItem item) const {
  if (!boxIsOpen()) return -1;
  int p = -1;
  if (item.kind == DragKind::ThickCard) p = 0;
  else if (item.kind == DragKind::ThinCard && item.index >= 1 && item.index <= kTmpPiles) p = item.index;
  return p >= 0 && !pile(p).empty() ? p : -1;
}

void CardPiles::takeCurrent(int p) {
  CardPile& pl = at(p);
  pl.side = 0;
  if (pl.index < 0 || pl.index >= pl.count()) return;
  pl.cards.erase(pl.cards.begin() + pl.index);
  if (pl.empty()) pl.index = -1;
  else if (pl.index >= pl.count()) pl.index = 0;
  pl.counter = pileCounter(pl.index, pl.count());
  if (p == 0) globals().MainPileCount = pl.count();
}

void CardPiles::clearPile(int p) {
  CardPile& pl = at(p);
  pl.cards.clear();
  pl.side = 0;
  pl.index = -1;
  pl.counter = QStringLiteral("0");
}

CardOutcome CardPiles::dropOnMainCard(DragItem item) {
  CardOutcome out;
  if (item.kind != DragKind::ThickCard || sourcePile(item) != 0) return out;
  at(0).side = at(0).side == 0 ? 1 : 0;
  out.piles = {0};
  return out;
}

CardOutcome CardPiles::dropOnTmpCard(DragItem item, int p) {
  if (p < 1 || p > kTmpPiles) return {};
  if (item.kind == DragKind::ThinCard && item.index == p) {
    CardOutcome out;
    if (pile(p).empty()) return out;
    at(p).side = at(p).side == 0 ? 1 : 0;
    out.piles = {p};
    return out;
  }
  return addToTmp(item, p);
}

CardOutcome CardPiles::dropOnTmpName(DragItem item, int p) {
  // The name only takes a card while its pile is empty.
  if (p < 1 || p > kTmpPiles || !pile(p).empty()) return {};
  return addToTmp(item, p);
}

CardOutcome CardPiles::addToTmp(DragItem item, int p) {
  const int from = sourcePile(item);
  if (from < 0 || from == p) return {};
  const std::int32_t card = pile(from).current();
  CardPile& to = at(p);
  to.cards.push_back(card);
  to.index = to.count() - 1;
  // One counter format for every pile, whichever way the card came in.
  to.counter = pileCounter(to.index, to.count());
  if (to.count() > to.capacity) to.capacity += 2;
  takeCurrent(from);
  CardOutcome out;
  out.piles = {p, from};
  return out;
}

bool CardPiles::acceptsOnBox(DragItem item, int box) const {
  if (box < 0 || box > kCardTrash || box == m_openBox) return false;
  switch (item.kind) {
    case DragKind::ThickCard:
    case DragKind::ThinCard:
      return sourcePile(item) >= 0;
    case DragKind::Box:
      return !boxIsOpen() && item.index >= 0 && item.index < corvex::kCardBoxes;
    case DragKind::None:
      break;
  }
  return false;
}

bool CardPiles::highlightsBox(DragItem item, int box) const {
  return acceptsOnBox(item, box) && !(item.kind == DragKind::Box && item.index == box);
}

CardOutcome CardPiles::dropOnBox(DragItem item, int box) {
  CardOutcome out;
  if (!acceptsOnBox(item, box)) return out;
  if (item.kind == DragKind::Box && item.index == box) {
    // A click on a box: browse it when it holds cards.
    if (boxCount(box) > 0) out.browseBox = box;
    return out;
  }
  if (item.kind == DragKind::Box) return boxOntoBox(item.index, box);
  const int from = sourcePile(item);
  std::vector<std::int32_t> cards;
  if (from == 0) cards = {pile(0).current()};
  else cards = pile(from).cards;
  // The open box is written together with the target box: a crash before the
  // box closes leaves the card in one of them, never in both.
  const CardPile kept = pile(from);
  if (from == 0) takeCurrent(0);
  else clearPile(from);
  std::vector<std::int32_t> rest;
  for (int p = 0; p <= kTmpPiles; ++p) rest.insert(rest.end(), pile(p).cards.begin(), pile(p).cards.end());
  std::vector<std::int32_t> written;
  if (corvex::vcMoveOpenedCards(box, cards, m_openBox, m_onDisk, rest, std::max(pile(0).index, 0), &written) != 0) {
    at(from) = kept;
    if (from == 0) globals().MainPileCount = kept.count();
    return failure(QString::fromUtf8(kMsgCardAddFailed));
  }
  adopt(written);
  out.beep = true;
  out.piles = {from};
  if (from != 0) out.piles.push_back(0);
  if (box != kCardTrash) out.boxLabels = {box};
  return out;
}

CardOutcome CardPiles::boxOntoBox(int from, int to) {
  const int count = corvex::vcOpenAndGetCardNum(from);
  if (count == 0) {
    corvex::vcCloseCardFile();
    return failure(QStringLiteral("卡片盒 %1没卡片.").arg(from + 1), MsgIcon::Information);
  }
  std::vector<std::int32_t> cards;
  std::int32_t ignored = 0;
  if (count < 0 || corvex::vcReadCardFile(cards, ignored) != 0) {
    corvex::vcCloseCardFile();
    return failure(QString::fromUtf8(kMsgSourceBoxOpen));
  }
  // The target's cards as they were, so that a source that cannot be emptied
  // leaves no card in both boxes.
  std::vector<std::int32_t> before;
  std::int32_t beforePos = 0;
  const int targetCount = corvex::vcOpenAndGetCardNum(to);
  if (targetCount < 0 || (targetCount > 0 && corvex::vcReadCardFile(before, beforePos) != 0)) {
    corvex::vcCloseCardFile();
    return failure(QString::fromUtf8(kMsgTargetBoxWrite));
  }
  corvex::vcCloseCardFile();
  if (corvex::vcAppendCardFile(to, cards) != 0) return failure(QString::fromUtf8(kMsgTargetBoxWrite));
  if (emptyBox(from, cards) != 0) {
    // Undo the target, so that no card ends up in both boxes; cards another
    // program put in meanwhile stay.
    std::vector<std::int32_t> after = before;
    after.insert(after.end(), cards.begin(), cards.end());
    corvex::vcWriteOpenedCardFile(to, after, before, beforePos);
    return failure(QString::fromUtf8(kMsgSourceBoxWrite));
  }
  CardOutcome out;
  out.beep = true;
  out.boxLabels = {from};
  if (to != kCardTrash) out.boxLabels.push_back(to);
  return out;
}

CardOutcome CardPiles::doubleClickBox(int box) {
  CardOutcome out;
  if (box < 0 || box > kCardTrash || box == m_openBox) return out;
  if (box == kCardTrash) {
    if (boxIsOpen()) {
      out.message = QString::fromUtf8(kMsgTrashWhileOpen);
      return out;
    }
    out.askEmptyTrash = true;
    return out;
  }
  if (boxCount(box) > 0) out.browseBox = box;
  return out;
}

CardOutcome CardPiles::emptyTrash() {
  if (boxIsOpen()) return {};
  // The trash keeps its cards unless card.lib was compacted without them.
  if (corvex::vcDumpCardTrash() != 0) return failure(QString::fromUtf8(kMsgTrashNotEmptied));
  // The compaction emptied the trash already; this only restores a trash file
  // that was missing.
  corvex::vcCreateACardFile(kCardTrash);
  return {};
}

int CardPiles::search(std::string_view text) const {
  const CardPile& main = pile(0);
  if (!boxIsOpen() || text.empty()) return -1;
  for (std::int32_t card = corvex::vcFindWordInCardLib(text); card != -1;
       card = corvex::vcFindNextWordInCardLib(text)) {
    const auto at = std::find(main.cards.begin(), main.cards.end(), card);
    if (at != main.cards.end()) return static_cast<int>(at - main.cards.begin());
  }
  return -1;
}

}  // namespace lexmain
