/*
 * Shows the card window: a fixed-size window that opens the card library when it is built and
 * closes it once when it goes. The constructor lays out a toolbar, the box icons with the trash,
 * and the main pile with the temporary piles, all within the window's own panels. Every pile
 * widget and box icon holds callbacks into m_piles: drags, drops and double-clicks ask m_piles,
 * and the CardOutcome they return goes through applyOutcome. showPiles redraws visibility,
 * counters and scroll bars from m_piles after each change. unload runs once, from closeEvent or
 * the destructor, and puts the book title back.
 */
#include "main/cards/cardform.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

namespace lexmain {

namespace {

// The size is 15 twips per pixel: 3600 / 240 = 15 and 2100 / 140 = 15. The window's 706 x 548
// follows the same scale.
constexpr int kCardW = 240, kCardH = 140;  // 3600 x 2100 twips

const QString kGreen = QStringLiteral("color: #008000;");
const QString kRed = QStringLiteral("color: #FF0000;");

// A 16x16 speaker on a transparent ground: a six-point cone, and two arcs from -50 to +50 degrees
// (Qt counts sixteenths of a degree) for the sound waves.
QPixmap speakerPicture() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::black);
  p.setBrush(Qt::darkGray);
  const QPointF cone[] = {{2, 6}, {5, 6}, {9, 2}, {9, 14}, {5, 10}, {2, 10}};
  p.drawPolygon(cone, 6);
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(7, 4, 6, 8), -50 * 16, 100 * 16);
  p.drawArc(QRectF(7, 1, 9, 14), -50 * 16, 100 * 16);
  return pm;
}

// Each test starts from a fixture program folder holding the word and phrase dictionaries and an
// empty user folder "tester.ile", with the stored user name set to "tester", so that startTool
// finds a user. TearDown calls finishTool, so the next test starts from a finished tool.
QLabel* boxedLabel(QWidget* parent, const QString& name, const QString& text = QString()) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setFrameShape(QFrame::Box);
  return l;
}

}  // namespace

// choosePile has to be set before build() wires the widgets. If the library fails to open,
// FormLoadOk is 0 and the constructor returns early. m_libraryOpen then stays false, so unload
// skips vcCloseCardLib, and the timer never starts.
CardForm::CardForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("CardForm"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(706, 548);  // 10590 x 8220 twips
  choosePile = [this](const QString& key) { return popUpPileMenu(key); };
  build();

  auto& g = globals();
  SetProductCaption(*this);
  // The title in force before the window is kept, so unload can put it back after opening a box
  // renames the current content.
  m_titleBefore = g.CurBookTitle;
  SaveUserSetting(QStringLiteral("usingcard"), QStringLiteral("yes"));
  const int opened = corvex::vcOpenCardLib();
  // The upper-case flag starts at 0, matching the Uppercase button, which starts unchecked.
  corvex::vcSetUpperCaseFlag(0);
  if (opened == -1) {
    lexor::messages().show(QStringLiteral("卡片库文件打开错误."));
    g.FormLoadOk = 0;
    return;
  }
  m_libraryOpen = true;
  g.FormLoadOk = 1;
  g.OpenCardBox = -1;
  g.MainPileCount = 0;
  showPiles();
  CenterForm(*this);
  rewriteBoxLabels();
  Timer1.setInterval(500);
  connect(&Timer1, &QTimer::timeout, this, &CardForm::Timer1_Timer);
  Timer1.start();
}

// unload is guarded by m_unloaded, so calling it after closeEvent has run does nothing.
CardForm::~CardForm() {
  // A window destroyed without its close event still writes its box.
  if (!m_unloaded && boxIsOpen()) CloseOpenBox();
  unload();
}

void CardForm::build() {
  ToolbarBrowse = new QToolBar(this);
  ToolbarBrowse->setObjectName(QStringLiteral("ToolbarBrowse"));
  ToolbarBrowse->setGeometry(0, 0, width(), 32);
  ToolbarBrowse->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const auto button = [this](const char* key, const char* caption) {
    QAction* a = ToolbarBrowse->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(key));
    connect(a, &QAction::triggered, this, [this, a] { ToolbarClick(a->objectName()); });
    return a;
  };
  button("OpenBox", "打开卡片盒");
  ToolbarBrowse->addSeparator();
  button("Uppercase", "单词大写")->setCheckable(true);
  ToolbarBrowse->addSeparator();
  button("SaveNote", "存入笔记本")->setEnabled(false);
  ToolbarBrowse->addSeparator();
  button("Print", "打印卡片")->setEnabled(false);
  ToolbarBrowse->addSeparator();
  button("Help", "帮助");
  button("Return", "返回");

  Picture4 = new QFrame(this);
  Picture4->setObjectName(QStringLiteral("Picture4"));
  Picture4->setFrameShape(QFrame::StyledPanel);
  Picture4->setGeometry(4, 36, 120, 430);
  // Boxes below 4 go in column 0 and the rest in column 1, with the trash on row 4. For example, k
  // = 5 gives column 1, row 1, so x = 68 and y = 94; the icon goes to (76, 94) and its label to
  // (64, 128).
  for (int k = 0; k <= kCardTrash; ++k) {
    const int col = k < 4 ? 0 : 1;
    const int row = k == kCardTrash ? 4 : k % 4;
    const int x = 12 + col * 56, y = 12 + row * 82;
    imgBox[k] = new BoxIcon(k, Picture4);
    imgBox[k]->move(x + 8, y);
    Label2[k] = new QLabel(k == kCardTrash ? QStringLiteral("垃圾桶") : QString(), Picture4);
    Label2[k]->setObjectName(QStringLiteral("Label2(%1)").arg(k));
    Label2[k]->setStyleSheet(kGreen);
    Label2[k]->setAlignment(Qt::AlignCenter);
    Label2[k]->setGeometry(x - 4, y + 34, 56, 18);
    BoxIcon* icon = imgBox[k];
    // The trash never drags. A box drags only while no box is open.
    icon->dragItem = [this, k]() -> std::optional<DragItem> {
      if (k == kCardTrash || boxIsOpen()) return std::nullopt;
      return DragItem{DragKind::Box, k};
    };
    icon->accepts = [this, k](DragItem item) { return m_piles.acceptsOnBox(item, k); };
    icon->lights = [this, k](DragItem item) { return m_piles.highlightsBox(item, k); };
    icon->dropped = [this, k](DragItem item) { applyOutcome(m_piles.dropOnBox(item, k)); };
    icon->doubleClicked = [this, k] {
      // Boxes 1 to 8 take double-clicks only while a box is open; otherwise a
      // click on them is a drop onto themselves.
      if (k != kCardTrash && !boxIsOpen()) return;
      const CardOutcome out = m_piles.doubleClickBox(k);
      if (out.askEmptyTrash) {
        if (lexor::messages().show(QStringLiteral("真的要倒空垃圾桶?,该操作需要一定时间."), lexor::MsgButtons::YesNoDefaultNo,
                                   lexor::MsgIcon::Question) == lexor::MsgAnswer::Yes)
          EmptyTrash();
        return;
      }
      applyOutcome(out);
    };
  }
  setBoxDrags();

  Picture3 = new QFrame(this);
  Picture3->setObjectName(QStringLiteral("Picture3"));
  Picture3->setFrameShape(QFrame::StyledPanel);
  Picture3->setGeometry(128, 36, 574, 430);
  Picture3->setAutoFillBackground(true);
  QPalette pal = Picture3->palette();
  pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  Picture3->setPalette(pal);
  buildPile(0, 20, 8);
  buildPile(1, 300, 8);
  buildPile(2, 20, 204);
  buildPile(3, 300, 204);
  lbSearch = new QLabel(QStringLiteral("输入想在主卡片堆中查找的单词:"), Picture3);
  lbSearch->setObjectName(QStringLiteral("lbSearch"));
  lbSearch->setGeometry(20, 402, 250, 22);
  lbSearch->hide();
  teSearch = new QLineEdit(Picture3);
  teSearch->setObjectName(QStringLiteral("teSearch"));
  teSearch->setGeometry(272, 401, 200, 24);
  connect(teSearch, &QLineEdit::returnPressed, this, &CardForm::SearchMainPile);

  lbHelp = new QLabel(
      QStringLiteral("     先打开一个卡片盒，才能复习其中的卡片。单击卡片，卡片会翻转。用卷滚条翻阅卡片，可以把主卡片堆上的卡片"
                     "拖到临时卡片堆上，可以把卡片拖到卡片盒中。"),
      this);
  lbHelp->setObjectName(QStringLiteral("lbHelp"));
  lbHelp->setWordWrap(true);
  lbHelp->setGeometry(8, 472, 690, 70);

  muPrint = new QMenu(this);
  muPrint->setObjectName(QStringLiteral("muPrint"));
  muMain = muPrint->addAction(QStringLiteral("主卡片堆"));
  muMain->setObjectName(QStringLiteral("muMain"));
  for (int k = 0; k < kTmpPiles; ++k) {
    muTmp[k] = muPrint->addAction(QStringLiteral("临时卡片堆%1").arg(k + 1));
    muTmp[k]->setObjectName(QStringLiteral("muTmp%1").arg(k + 1));
  }
}

// p is 0 for the main pile and 1 to kTmpPiles for the temporary ones. For a temporary pile, k = p
// - 1 indexes the temporary arrays.
void CardForm::buildPile(int p, int x, int y) {
  const bool main = p == 0;
  const std::size_t k = static_cast<std::size_t>(p - 1);
  // Back to front: the name, the cover, the card.
  const QString name = main ? QStringLiteral("主卡片堆") : QStringLiteral("临时卡片堆  %1").arg(p);
  QLabel* nameLabel;
  if (main) {
    lbMainPileName = boxedLabel(Picture3, QStringLiteral("lbMainPileName"), name);
    nameLabel = lbMainPileName;
  } else {
    auto* drop = new DropLabel(QStringLiteral("lbTmpCardName(%1)").arg(k), name, Picture3);
    drop->setFrameShape(QFrame::Box);
    // A name label takes a drop only when its pile is empty and the item is a card. A pile's own
    // thin card is refused.
    drop->accepts = [this, p](DragItem item) {
      return m_piles.pile(p).empty() && (item.kind == DragKind::ThickCard || item.kind == DragKind::ThinCard) &&
             !(item.kind == DragKind::ThinCard && item.index == p);
    };
    drop->dropped = [this, p](DragItem item) { applyOutcome(m_piles.dropOnTmpName(item, p)); };
    lbTmpCardName[k] = drop;
    nameLabel = drop;
  }
  // The name, cover and card each sit 4 pixels further right and down than the one above them, so
  // they look like a stack. The name label is 18 pixels taller and aligned to the bottom, so its
  // text shows below the cover.
  nameLabel->setGeometry(x + 8, y + 28, kCardW, kCardH + 18);
  nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  nameLabel->setIndent(4);
  QLabel* cover = boxedLabel(Picture3, main ? QStringLiteral("lbMainPileCover")
                                            : QStringLiteral("lbTmpPileCover(%1)").arg(k));
  cover->setGeometry(x + 4, y + 24, kCardW, kCardH);
  cover->setAutoFillBackground(true);
  auto* card = new CardPicture(main ? QStringLiteral("Picture2") : QStringLiteral("Picture1(%1)").arg(k),
                               main ? QStringLiteral("ThickCard") : QStringLiteral("ThinCard"), Picture3);
  card->setGeometry(x, y + 20, kCardW, kCardH);
  card->card = [this, p] { return m_piles.pile(p).current(); };
  card->side = [this, p] { return m_piles.pile(p).side; };
  card->dragItem = [this, p]() -> std::optional<DragItem> {
    if (!boxIsOpen() || m_piles.pile(p).empty()) return std::nullopt;
    return p == 0 ? DragItem{DragKind::ThickCard, 0} : DragItem{DragKind::ThinCard, p};
  };
  if (main) {
    card->accepts = [](DragItem item) { return item.kind == DragKind::ThickCard; };
    card->dropped = [this](DragItem item) { applyOutcome(m_piles.dropOnMainCard(item)); };
  } else {
    card->accepts = [](DragItem item) { return item.kind == DragKind::ThickCard || item.kind == DragKind::ThinCard; };
    card->dropped = [this, p](DragItem item) { applyOutcome(m_piles.dropOnTmpCard(item, p)); };
  }
  // Sound slots: the main pile uses 2, pile 1 uses 0, pile 2 uses 1 and pile 3 uses 3. showPiles
  // uses the same mapping, so the two must change together.
  const int soundIndex = main ? 2 : (p == 3 ? 3 : p - 1);
  auto* sound = new QToolButton(Picture3);
  sound->setObjectName(QStringLiteral("imgSound(%1)").arg(soundIndex));
  sound->setIcon(QIcon(speakerPicture()));
  sound->setAutoRaise(true);
  sound->setGeometry(x + kCardW - 24, y + 22, 22, 22);
  connect(sound, &QToolButton::clicked, this, [this, p] { SoundClick(p); });
  imgSound[static_cast<std::size_t>(soundIndex)] = sound;
  auto* counter = new QLabel(QStringLiteral("0"), Picture3);
  counter->setObjectName(main ? QStringLiteral("pnRemain") : QStringLiteral("pnTmpTotal(%1)").arg(k));
  counter->setStyleSheet(kGreen);
  counter->setFont(QFont(QStringLiteral("宋体"), 12));
  counter->setGeometry(x, y, kCardW, 18);
  auto* bar = new QScrollBar(Qt::Horizontal, Picture3);
  bar->setObjectName(main ? QStringLiteral("hsCard") : QStringLiteral("hsTmpCard(%1)").arg(k));
  bar->setGeometry(x, y + 178, kCardW, 16);
  bar->setRange(0, 0);
  bar->setSingleStep(1);
  bar->setPageStep(main ? 10 : 5);
  // A bar moved by the user leafs the pile and redraws. showPiles blocks this signal while it sets
  // the bar itself.
  connect(bar, &QScrollBar::valueChanged, this, [this, p](int value) {
    m_piles.leafTo(p, value);
    showPiles();
  });
  if (main) {
    lbMainPileCover = cover;
    Picture2 = card;
    pnRemain = counter;
    hsCard = bar;
  } else {
    lbTmpPileCover[k] = cover;
    Picture1[k] = card;
    pnTmpTotal[k] = counter;
    hsTmpCard[k] = bar;
  }
}

// A pile's card, cover and speaker show only while a box is open and the pile has cards. For
// example, 5 cards at index 2 give a bar range of 0 to 4 at value 2; a hidden pile gets 0 to 0.
void CardForm::showPiles() {
  for (int p = 0; p <= kTmpPiles; ++p) {
    const CardPile& pile = m_piles.pile(p);
    const bool shown = boxIsOpen() && !pile.empty();
    cardOf(p)->setVisible(shown);
    coverOf(p)->setVisible(shown);
    imgSound[static_cast<std::size_t>(p == 0 ? 2 : (p == 3 ? 3 : p - 1))]->setVisible(shown);
    counterOf(p)->setText(boxIsOpen() ? pile.counter : QStringLiteral("0"));
    {
      // The window's own changes of a bar are no leafing.
      const QSignalBlocker guard(barOf(p));
      barOf(p)->setRange(0, shown ? pile.count() - 1 : 0);
      barOf(p)->setValue(shown ? pile.index : 0);
    }
    cardOf(p)->update();
  }
}

// Boxes can be dragged only while no box is open. The trash never can.
void CardForm::setBoxDrags() {
  for (int k = 0; k < kCardTrash; ++k) imgBox[k]->dragEnabled = !boxIsOpen();
  imgBox[kCardTrash]->dragEnabled = false;
}

// Only the boxes get counts. The trash label keeps its fixed text.
void CardForm::rewriteBoxLabels() {
  for (int k = 0; k < kCardTrash; ++k) ShowCardBoxCount(*Label2[k], k);
}

// Order matters: the message is shown, then the beep, then the box labels (indexes outside 0 to
// kCardTrash - 1 are ignored), then the piles are redrawn. browseBox is acted on only when it is
// not negative.
void CardForm::applyOutcome(const CardOutcome& out) {
  if (!out.message.isEmpty()) lexor::messages().show(out.message, lexor::MsgButtons::Ok, out.icon);
  if (out.beep) QApplication::beep();
  for (int box : out.boxLabels)
    if (box >= 0 && box < kCardTrash) ShowCardBoxCount(*Label2[box], box);
  showPiles();
  if (out.browseBox >= 0) BrowseBox(out.browseBox);
}

void CardForm::closeEvent(QCloseEvent* event) {
  // Leaving closes the open box first, so that no pile change is lost and no
  // card moved out of it stays in its file; a box that cannot be written
  // keeps the window open.
  if (boxIsOpen()) {
    // boxIsOpen is checked again after the command, because that is how the window learns whether
    // the box was written and closed.
    OpenBoxCommand();
    if (boxIsOpen()) {
      event->ignore();
      return;
    }
  }
  unload();
  event->accept();
}

// Runs at most once. It stops the timer, closes the library only if the constructor opened it,
// records that the cards are no longer in use, and shows the main window if there is one.
void CardForm::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  Timer1.stop();
  auto& g = globals();
  if (m_libraryOpen) corvex::vcCloseCardLib();
  m_libraryOpen = false;
  SaveUserSetting(QStringLiteral("usingcard"), QStringLiteral("no"));
  // Opening a box named the current content after it; the main window gets its own back.
  g.CurBookTitle = m_titleBefore;
  if (forms().main) forms().main->show();
}

}  // namespace lexmain
