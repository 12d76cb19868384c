/*
 * Builds a switch and a foldable frame of eight card boxes with their counts, and routes mouse and
 * drag events through one event filter. A click on a box, or a drop of a word dragged from a
 * registered source, ends in pnCardBox_Click, which takes the word and its book position from the
 * host's callbacks and stores it. Each drag is tagged with this panel's address, so only its own
 * boxes accept it. A drop made during the panel's own drag is stored only after QDrag::exec
 * returns. A click on a count opens the card list through the BrowseCardBox global.
 */
#include "cardboxpanel.h"

#include "cardbrowseform.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QEvent>
#include <QFrame>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

namespace lexmain {
namespace {
QString hiddenCaption() { return QStringLiteral("点击此处制作一张卡片"); }
QString shownCaption() { return QStringLiteral("点击此处隐藏卡片盒面板"); }
// The drag carries the panel it belongs to, so a word of another window is
// never stored with this window's current word.
const QString kWordFormat = QStringLiteral("application/x-lexor-cardbox-word");
}  // namespace

CardBoxPanel::CardBoxPanel(QWidget& host, QPoint switchPos, QPoint panelPos) : QObject(&host) {
  pnAllCardBox = new PagePanel(&host, QStringLiteral("pnAllCardBox"));
  pnAllCardBox->setGeometry(switchPos.x(), switchPos.y(), 183, 25);
  pnAllCardBox->setText(hiddenCaption());
  pnAllCardBox->onMouseDown = [this](int) { toggle(); };

  piCardBox = new QFrame(&host);
  piCardBox->setObjectName(QStringLiteral("piCardBox"));
  piCardBox->setGeometry(panelPos.x(), panelPos.y(), 183, 127);
  piCardBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  piCardBox->setAutoFillBackground(true);
  piCardBox->installEventFilter(this);
  // Left offsets for boxes and counts, divided by 15 into pixels; indices 4 to 7 form the second
  // row, so box 5 lands at x 810/15 = 54, y 48, and its count at x 660/15 = 44, y 32 + 48 = 80.
  static constexpr int boxLeft[8] = {150, 810, 1470, 2100, 120, 810, 1470, 2100};
  static constexpr int numLeft[8] = {0, 660, 1350, 1980, 0, 660, 1320, 1950};
  for (int i = 0; i < 8; ++i) {
    const int row = i / 4;
    auto* box = new PagePanel(piCardBox, QStringLiteral("pnCardBox(%1)").arg(i));
    box->setGeometry(boxLeft[i] / 15, row * 48, 37, 35);
    box->setText(QString::number(i + 1));
    box->setToolTip(QStringLiteral("将当前单词存入卡片盒"));
    // A click and a drop onto this box both end in pnCardBox_Click(i).
    box->onClick = [this, i] { pnCardBox_Click(i); };
    box->onMouseDown = [box](int) { PanelBevelInset(*box); };
    box->onMouseUp = [box](int) {
      if (panelBevel(*box) == 1) PanelBevelRelease(*box);
    };
    box->onHover = [box](bool in) { in ? PanelBevelRaised(*box) : PanelBevelNone(*box); };
    // Drags over this box are accepted or refused in filterBox, reached through this filter.
    box->setAcceptDrops(true);
    box->installEventFilter(this);
    pnCardBox[i] = box;
    auto* num = new PagePanel(piCardBox, QStringLiteral("pnCardNum(%1)").arg(i));
    num->setGeometry(numLeft[i] / 15, 32 + row * 48, 49, 15);
    num->setFrameStyle(QFrame::NoFrame);
    num->setToolTip(QStringLiteral("点击可显示当前卡片盒中的单词"));
    num->onClick = [this, i] { pnCardNum_Click(i); };
    num->onHover = [num](bool in) { in ? LinkHighlightOn(*num) : LinkBoldOff(*num); };
    pnCardNum[i] = num;
  }
  ckNorepeat = new QCheckBox(QStringLiteral("检查重复"), piCardBox);
  ckNorepeat->setObjectName(QStringLiteral("ckNorepeat"));
  ckNorepeat->setGeometry(6, 104, 71, 17);
  ckSaveHide = new QCheckBox(QStringLiteral("存完隐藏"), piCardBox);
  ckSaveHide->setObjectName(QStringLiteral("ckSaveHide"));
  ckSaveHide->setGeometry(98, 104, 71, 17);
  // clicked fires only when the user toggles the box, not on setChecked, so readSettings and
  // setAlwaysShown never write the setting back; with storeOptions false the change lasts only as
  // long as this window.
  connect(ckNorepeat, &QCheckBox::clicked, this, [this](bool on) {
    if (storeOptions)
      SaveUserSetting(QStringLiteral("MakeCardNoRepeat"), on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  connect(ckSaveHide, &QCheckBox::clicked, this, [this](bool on) {
    if (storeOptions)
      SaveUserSetting(QStringLiteral("MakeCardAutoHide"), on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  // The panel starts folded; toggle or a drag opens it.
  piCardBox->hide();
}

void CardBoxPanel::readSettings() {
  // A missing setting defaults to "1", which checks the box; a value that does not parse as an
  // integer reads as 0 and unchecks it.
  ckNorepeat->setChecked(GetUserSetting(QStringLiteral("MakeCardNoRepeat"), QStringLiteral("1")).trimmed().toInt() != 0);
  ckSaveHide->setChecked(GetUserSetting(QStringLiteral("MakeCardAutoHide"), QStringLiteral("1")).trimmed().toInt() != 0);
}

void CardBoxPanel::refreshCounts() {
  for (int i = 0; i < 8; ++i) ShowCardBoxCount(*pnCardNum[i], i);
}

void CardBoxPanel::setAlwaysShown() {
  m_alwaysShown = true;
  // Duplicate checking is forced on and auto-hide off, since the options are hidden and can no
  // longer be changed.
  ckNorepeat->setChecked(true);
  ckSaveHide->setChecked(false);
  ckNorepeat->hide();
  ckSaveHide->hide();
  pnAllCardBox->hide();
  piCardBox->show();
}

void CardBoxPanel::toggle() {
  if (m_alwaysShown) return;
  if (piCardBox->isVisible()) {
    hidePanel();
  } else {
    piCardBox->show();
    piCardBox->raise();
    pnAllCardBox->setText(shownCaption());
  }
}

void CardBoxPanel::hidePanel() {
  piCardBox->hide();
  pnAllCardBox->setText(hiddenCaption());
}

bool CardBoxPanel::eventFilter(QObject* watched, QEvent* event) {
  // A mouse release delivered to the frame itself folds it unless it is always shown; the event is
  // not consumed and goes on to the checks below.
  if (watched == piCardBox && event->type() == QEvent::MouseButtonRelease && !m_alwaysShown) hidePanel();
  for (int i = 0; i < 8; ++i)
    if (watched == pnCardBox[i]) return filterBox(i, event);
  if (filterSource(watched, event)) return true;
  return QObject::eventFilter(watched, event);
}

void CardBoxPanel::addWordSource(QWidget& source, std::function<bool()> holdsCurrentWord) {
  m_sources.emplace_back(&source, std::move(holdsCurrentWord));
  source.installEventFilter(this);
}

void CardBoxPanel::addWordRows(std::span<PagePicture* const> rows, PagePicture* current, std::function<int()> curRow) {
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[i]) addWordSource(*rows[i], [curRow, i] { return curRow() == i; });
  // The current word's picture counts as holding a word only when a position callback is set and
  // returns 0 or more.
  if (current) addWordSource(*current, [this] { return currentPosition && currentPosition() >= 0; });
}

QMimeData* CardBoxPanel::wordMime() const {
  auto* mime = new QMimeData;
  const QString word = currentWord ? currentWord() : QString();
  // Payload: this panel's address in decimal, a newline, then the word in UTF-8. The plain-text
  // copy lets other drop targets read the word.
  mime->setData(kWordFormat, QByteArray::number(reinterpret_cast<quintptr>(this)) + '\n' + word.toUtf8());
  mime->setText(word);
  return mime;
}

bool CardBoxPanel::takesDrop(const QMimeData* mime) const {
  if (!mime || !mime->hasFormat(kWordFormat)) return false;
  const QByteArray data = mime->data(kWordFormat);
  // Only the part before the first newline is compared, so a drag made by another panel's wordMime
  // is refused here.
  return data.left(data.indexOf('\n')) == QByteArray::number(reinterpret_cast<quintptr>(this));
}

bool CardBoxPanel::filterSource(QObject* watched, QEvent* event) {
  const auto it = std::find_if(m_sources.begin(), m_sources.end(), [&](const auto& s) { return s.first == watched; });
  if (it == m_sources.end()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* me = static_cast<QMouseEvent*>(event);
      // Only a left press arms a drag; a press with any other button clears it.
      m_pressSource = me->button() == Qt::LeftButton ? it->first : nullptr;
      m_pressPos = me->position().toPoint();
      return false;
    }
    case QEvent::MouseMove: {
      const auto* me = static_cast<QMouseEvent*>(event);
      if (m_pressSource != it->first || !(me->buttons() & Qt::LeftButton)) return false;
      // Movement under the platform drag distance, measured as |dx| + |dy|, still counts as a
      // click; a move of (3, 2), for example, measures 5.
      if ((me->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance()) return false;
      // Disarmed before the word check, so one press starts at most one drag attempt, even when
      // the source holds no word.
      m_pressSource = nullptr;
      if (it->second && !it->second()) return false;
      startWordDrag(*it->first);
      // The move that starts the drag is consumed, so the source does not also act on it.
      return true;
    }
    case QEvent::MouseButtonRelease: m_pressSource = nullptr; return false;
    default: return false;
  }
}

void CardBoxPanel::startWordDrag(QWidget& source) {
  // A folded panel opens for the drag and folds again when nothing was dropped.
  const bool wasHidden = piCardBox->isHidden();
  if (wasHidden) {
    piCardBox->show();
    piCardBox->raise();
    pnAllCardBox->setText(shownCaption());
  }
  m_dragging = true;
  // -1 means no box was hit; filterBox sets it during exec.
  m_dropBox = -1;
  if (dragStarted) dragStarted();
  auto* drag = new QDrag(&source);
  drag->setMimeData(wordMime());
  // exec runs its own event loop until the drop or cancel, so filterBox runs inside it while
  // m_dragging is still true.
  drag->exec(Qt::CopyAction);
  m_dragging = false;
  // The store runs once the drag is over: it may ask a question, and a modal
  // box inside the drop would run while the drag still holds the pointer.
  if (m_dropBox >= 0 && pnCardBox[m_dropBox]->onClick) pnCardBox[m_dropBox]->onClick();
  else if (wasHidden) hidePanel();
  // dragEnded runs after the store, so a host holding its word keeps it through the store's
  // question.
  if (dragEnded) dragEnded();
}

bool CardBoxPanel::filterBox(int box, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDropEvent*>(event);
      if (!takesDrop(e->mimeData())) return false;
      e->acceptProposedAction();
      // The bevel is raised once, on entering; DragMove only keeps accepting, so the cursor keeps
      // showing a copy.
      if (event->type() == QEvent::DragEnter) PanelBevelRaised(*pnCardBox[box]);
      return true;
    }
    // Leaving resets the bevel whatever the drag carried.
    case QEvent::DragLeave: PanelBevelNone(*pnCardBox[box]); return true;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      if (!takesDrop(e->mimeData())) return false;
      e->acceptProposedAction();
      PanelBevelNone(*pnCardBox[box]);
      if (m_dragging) {
        m_dropBox = box;  // stored when the drag returns
      } else {
        // A drop from outside our own drag: stored once the drop has returned.
        QTimer::singleShot(0, this, [this, box] {
          if (pnCardBox[box]->onClick) pnCardBox[box]->onClick();
        });
      }
      return true;
    }
    default: return false;
  }
}

void CardBoxPanel::pnCardBox_Click(int box) {
  // The word is stored by default; only a duplicate that the user declines stops it.
  bool store = true;
  const QString word = currentWord ? currentWord() : QString();
  if (ckNorepeat->isChecked()) {
    // The duplicate check looks the word up in GBK encoding; a result of 1 means the box already
    // holds it.
    const std::string gbkWord = lexor::toGbk(word);
    if (corvex::vcIfWordInCardBox(box, gbkWord) == 1) {
      store = lexor::messages().show(QStringLiteral("该卡片盒里已经包含该单词了，还要再存入吗？"), lexor::MsgButtons::YesNo,
                              lexor::MsgIcon::Question) == lexor::MsgAnswer::Yes;
    }
  }
  if (store) {
    if (beforeStore) beforeStore();
    // The store goes by book position, not by the word text. A missing callback or a negative
    // position gives the warning without calling the engine, and -3 from the engine does too; any
    // other result refreshes the box's count.
    const int pos = currentPosition ? currentPosition() : -1;
    if (pos < 0 || corvex::vcDragIntoCardBox(box, pos) == -3) {
      lexor::messages().show(QStringLiteral("卡片文件添加错误.单词并未被添加到卡片盒."), lexor::MsgButtons::Ok,
                      lexor::MsgIcon::Warning);
    } else {
      ShowCardBoxCount(*pnCardNum[box], box);
    }
  }
  // Auto-hide folds the panel whether or not the word was stored, even after a declined duplicate.
  if (ckSaveHide->isChecked()) hidePanel();
}

void CardBoxPanel::pnCardNum_Click(int box) {
  LinkBoldOff(*pnCardNum[box]);
  // The card file is opened only to count its cards and is closed right after, whatever the count;
  // 0 and -1 both read as an empty box.
  const int n = corvex::vcOpenAndGetCardNum(box);
  corvex::vcCloseCardFile();
  if (n != 0 && n != -1) {
    // The card list reads its box from this global, so it must be set before the form is built.
    globals().BrowseCardBox = box;
    // The wait cursor covers only the loading of the list and is restored before the dialog runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CardBrowseForm form(pnAllCardBox->window());
    QApplication::restoreOverrideCursor();
    if (form.loaded()) lexor::dialogs().exec(form);
    // The count refreshed is the one for BrowseCardBox as read after the dialog, not necessarily
    // box.
    ShowCardBoxCount(*pnCardNum[globals().BrowseCardBox], globals().BrowseCardBox);
  } else {
    lexor::messages().show(emptyBoxText, lexor::MsgButtons::Ok, emptyBoxIcon);
  }
}

}  // namespace lexmain
