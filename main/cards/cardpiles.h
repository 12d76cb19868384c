#pragma once
// The piles of the card window without the window: the open box's main pile,
// the three temporary piles, and every move between piles and boxes. The
// window turns mouse drags into the drop functions here and shows what an
// Outcome asks for; tests call the same functions directly.
#include "platform/services.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace lexmain {

inline constexpr int kCardTrash = 8;
inline constexpr int kTmpPiles = 3;

inline constexpr char kMsgCardAddFailed[] = "卡片文件添加错误.单词并未被添加到卡片盒.";
inline constexpr char kMsgSourceBoxOpen[] = "源卡片盒文件打开错误!";
inline constexpr char kMsgTargetBoxWrite[] = "目的卡片盒文件写错误!";
inline constexpr char kMsgSourceBoxWrite[] = "源卡片盒文件写错误!";
inline constexpr char kMsgCloseWrite[] = "卡片文件写错误,数据可能丢失!";
inline constexpr char kMsgTrashWhileOpen[] = "请在关闭所有卡片盒之后再倒空垃圾桶.";
inline constexpr char kMsgTrashNotEmptied[] = "垃圾桶未能倒空,卡片和卡片盒都没有改变.";
inline constexpr char kMsgBoxMissing[] = "卡片文件无法打开.";
inline constexpr char kMsgBoxEmpty[] = "这个卡片盒无卡片.";
inline constexpr char kMsgBoxRead[] =
    "卡 片 文 件 读 错 误。也 许 是 因 为 卡 片 太 多。一 个 卡 片 盒 最 好 不 要 超 过 3000 张卡片，10000 张 是 极 限。";

// What is being dragged, named by the dragged control's kind.
enum class DragKind { None, ThickCard, ThinCard, Box };
struct DragItem {
  DragKind kind = DragKind::None;
  int index = 0;  // ThinCard: temporary pile 1 to 3; Box: box 0 to 7
};

// One pile: pile 0 is the main pile, 1 to 3 the temporary piles.
struct CardPile {
  std::vector<std::int32_t> cards;
  int index = -1;     // current card, -1 while empty
  int side = 0;       // 0 word side, 1 explanation side
  int capacity = 2;   // temporary piles: grows by 2 whenever the count passes it
  QString counter = QStringLiteral("0");
  int count() const { return static_cast<int>(cards.size()); }
  bool empty() const { return cards.empty(); }
  std::int32_t current() const { return index >= 0 && index < count() ? cards[index] : -1; }
};

// A pile counter: " 3 / 120" (each number with its leading blank), "0" while empty.
QString pileCounter(int index, int count);

// What the window does after a move.
struct CardOutcome {
  QString message;  // shown when not empty
  lexor::MsgIcon icon = lexor::MsgIcon::None;
  bool ok = true;
  bool beep = false;
  bool askEmptyTrash = false;  // the window asks before emptyTrash()
  int browseBox = -1;          // the window opens the box browser on it
  std::vector<int> piles;      // piles to redraw
  std::vector<int> boxLabels;  // boxes whose count label to rewrite
};

class CardPiles {
 public:
  CardPiles();

  int openBox() const { return m_openBox; }
  bool boxIsOpen() const { return m_openBox >= 0; }
  const CardPile& pile(int p) const { return m_piles[static_cast<std::size_t>(p)]; }

  // Opens a box into the main pile at its saved position; the temporary piles
  // start empty. Fails with the message when the box is missing, empty or
  // unreadable; nothing is open then.
  CardOutcome open(int box);
  // Writes the open box back: the main pile's cards with its position, then
  // temporary piles 1 to 3, in one replacement of the box file. Cards another
  // program put into the box while it was open stay in it (after these), and
  // cards it took out stay out. A failed write changes nothing (the box stays
  // open with its piles) and says so.
  CardOutcome close();

  // The pile's scroll bar moved: that card, word side, counter.
  void leafTo(int p, int position);

  // Drops, each as the user makes it; a click on a card or a box is a drop
  // onto itself.
  CardOutcome dropOnMainCard(DragItem item);
  CardOutcome dropOnTmpCard(DragItem item, int p);
  CardOutcome dropOnTmpName(DragItem item, int p);
  CardOutcome dropOnBox(DragItem item, int box);
  // Whether a drag over the box icon is taken, and whether it lights it up.
  bool acceptsOnBox(DragItem item, int box) const;
  bool highlightsBox(DragItem item, int box) const;
  CardOutcome doubleClickBox(int box);
  // Compacts card.lib to the cards of boxes 1 to 8 and only then empties the trash.
  CardOutcome emptyTrash();

  // Position in the main pile of the first card in library order whose record
  // holds the text (code page 936), or -1.
  int search(std::string_view text) const;

  // Takes the cards that went into another box out of their box (cards
  // another program put in meanwhile stay); tests make it fail.
  std::function<int(int box, std::span<const std::int32_t> cards)> emptyBox;

 private:
  CardPile& at(int p) { return m_piles[static_cast<std::size_t>(p)]; }
  CardOutcome addToTmp(DragItem item, int p);
  int sourcePile(DragItem item) const;  // the pile a card drag comes from, or -1
  void takeCurrent(int p);
  void clearPile(int p);
  CardOutcome boxOntoBox(int from, int to);
  // Takes the box as last written: cards another program added join the main
  // pile, cards it took out leave the piles.
  void adopt(const std::vector<std::int32_t>& written);

  int m_openBox = -1;
  // The open box as this window last read or wrote it; what differs on disk
  // at the next write is another program's.
  std::vector<std::int32_t> m_onDisk;
  std::array<CardPile, 1 + kTmpPiles> m_piles;
};

}  // namespace lexmain
