/*
 * Holds the row-page logic that the windows built on WordRowsControls share. WordRowsView keeps
 * each row's widgets together with per-row state: the current row, phonetics offsets, meaning
 * widths and which meanings are shown. It fills and draws them through the helpers in wordrows. A
 * window builds the view, hands it a word list through takeWordList and calls showListPage for
 * each page; the paint callbacks then read the RowWordPos and page fields that showListPage set in
 * globals(). Degree ranges are edited in a panel of four combo boxes, and a lock integer set to -1
 * mutes their change handlers while code sets them.
 */
#include "wordrowswindow.h"

#include "pageformwidgets.h"

#include "common/numbers.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/usernotes.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace lexmain {

// reset is handed to m_rows along with the row controls and state, and it decides when paintMean
// clears a row's meaning width.
WordRowsControls::WordRowsControls(MeanWidthReset reset, int lastRow)
    : LastRow(lastRow),
      m_rows{piWord,    piMean,     pnDegree,  pnTmpDegree, Picture1,     piCurWord, piCurMean,
             piCurPron, piLongMean, RowOffset, MeanWidth,   MeaningShown, CurRow,    LastRow,
             reset} {}

// Returns null when there is no toolbar or no action of that name.
QAction* WordRowsControls::toolButton(const QString& key) const {
  return ToolbarReview ? ToolbarReview->findChild<QAction*>(key) : nullptr;
}

// The list is shuffled in place and the view goes back to page 0. The blocker keeps the scroll bar
// from running its page-change handler, so the caller must show the page itself.
void WordRowsControls::shuffleToFirstPage() const {
  auto& g = globals();
  ktcomm::vcRandomIntArray(g.WordList);
  g.CurPage = 0;
  const QSignalBlocker block(hsPage);
  hsPage->setValue(0);
}

// The combo indices are degrees, because buildDegreeRangePanel fills each list with 0 to 5 in
// order.
ReviewRanges WordRowsControls::rangesOnLists() const {
  return {{lsDegreeMin->currentIndex(), lsDegreeMax->currentIndex()}, {lsTmpMin->currentIndex(), lsTmpMax->currentIndex()}};
}

// While lock is -1, mainRangeChanged and tmpRangeChanged return at once. lock is then restored to
// its earlier value rather than to 0, so a caller that had already locked stays locked.
void WordRowsControls::showRangesOnLists(const ReviewRanges& r, int& lock) {
  const int before = lock;
  lock = -1;
  lsDegreeMin->setCurrentIndex(r.main.min);
  lsDegreeMax->setCurrentIndex(r.main.max);
  lsTmpMin->setCurrentIndex(r.tmp.min);
  lsTmpMax->setCurrentIndex(r.tmp.max);
  lock = before;
}

// wordDown comes from the window; the other handlers are routed to this object's own methods.
WordRowHandlers WordRowsControls::rowHandlers(std::function<void(int, int, int)> wordDown) {
  WordRowHandlers on;
  on.wordDown = std::move(wordDown);
  on.meanDown = [this](int row, int b) { piMean_MouseDown(row, b); };
  on.meanUp = [this](int b) { piMean_MouseUp(b); };
  on.pronDown = [this](int row, int b) { Picture1_MouseDown(row, b); };
  on.degreeClick = [this](int row) { pnDegree_Click(row); };
  on.tmpDegreeClick = [this](int row) { pnTmpDegree_Click(row); };
  return on;
}

bool WordRowsControls::openBookLibrary() {
  auto& g = globals();
  OpenUserNoteDb();
  // The user note database is opened before the book library; a result of -1 means the library
  // could not be opened.
  g.BookLibEnd = corvex::vcOpenBookLib(lexor::toGbk(g.CurBookFile));
  if (g.BookLibEnd != -1) return true;
  lexor::messages().show(QStringLiteral("词库文件打开错误."), lexor::MsgButtons::Ok, lexor::MsgIcon::None);
  return false;
}

// A new main range resets the temporary range to the full 0 to 5. The lock keeps the two index
// changes from rebuilding twice through tmpRangeChanged; afterwards lock is set to 0 and the list
// is rebuilt once.
void WordRowsControls::mainRangeChanged(int& lock, const std::function<void()>& rebuild) {
  if (lock == -1) return;
  lock = -1;
  lsTmpMin->setCurrentIndex(0);
  lsTmpMax->setCurrentIndex(5);
  lock = 0;
  rebuild();
  if (ckAutoHide->isChecked()) piDegree->hide();
}

// lock is only checked here, so it is taken by value.
void WordRowsControls::tmpRangeChanged(int lock, const std::function<void()>& rebuild) {
  if (lock == -1) return;
  rebuild();
  if (ckAutoHide->isChecked()) piDegree->hide();
}

// With 20 words there are 3 pages and the scroll range is 0 to 2. An empty list gives 0 pages and
// the range 0 to 0. Every meaning starts shown (-1).
void WordRowsControls::takeWordList(std::vector<std::int32_t>&& list) {
  auto& g = globals();
  g.WordList = std::move(list);
  g.ListWordCount = static_cast<int>(g.WordList.size());
  MeaningShown.assign(g.WordList.size(), -1);
  g.ListPageCount = listPageCount(g.ListWordCount);
  const QSignalBlocker block(hsPage);
  hsPage->setRange(0, std::max(g.ListPageCount - 1, 0));
  hsPage->setValue(0);
}

void WordRowsControls::showNoCurrentWord() {
  CurRow = 0;
  if (detail) detail->showNoWord();
}

// The window is named, built and then loaded. The hint timer starts only when load succeeds, and
// saveNote runs just before the hint shows. Closing this window does not quit the program, even
// when it is the last one open.
bool openRowsWindow(QWidget& window, const QString& name, const std::function<void()>& build,
                    const std::function<bool()>& load, QTimer*& hintTimer, const QString& hintSetting, int hintKind,
                    const std::function<void()>& saveNote) {
  window.setObjectName(name);
  window.setAttribute(Qt::WA_QuitOnClose, false);
  build();
  if (!load()) return false;
  startHintTimer(*hintTimer, window, hintSetting, hintKind, saveNote);
  return true;
}

// A row outside the range gives an invalid QColor.
QColor WordRowsView::wordColour(int row) const {
  return row >= 0 && row < kWordRowCount ? word[row]->palette().color(QPalette::WindowText) : QColor();
}

int WordRowsView::wordAt(int row) const { return listWordAt(row, lastRow); }

// A row counts as filled when its degree digit is set, since emptyDegreeRow clears it, and the
// list has a word for it.
bool WordRowsView::rowFilled(int row) const {
  return row >= 0 && row < kWordRowCount && !degree[row]->text().isEmpty() && wordAt(row) >= 0;
}

// Every meaning picture uses the same meaning font, so row 0's font measures for all rows.
int WordRowsView::measureMeaning(int pos) const { return meaningWidth(mean[0]->font(), pos); }

void WordRowsView::paintWord(int row, QPainter& p) const { paintRowWord(row, curRow, p); }

void WordRowsView::paintMean(int row, QPainter& p) {
  const auto& g = globals();
  const int place = g.PageFirstPos + row;
  // Rows past the end of the list paint nothing, so their old contents stay as they were.
  if (place > g.ListWordCount - 1) return;
  const int pos = g.RowWordPos[row];
  // -1 in meaningShown marks a meaning as shown and 0 as hidden; meanLeftClick switches between
  // them.
  const bool shown = place < static_cast<int>(meaningShown.size()) && meaningShown[static_cast<std::size_t>(place)] == -1;
  if (shown && pos >= 0) {
    meanWidth[row] = corvex::vcDispExplain(pos, p, 0, 2);
    if (row == curRow) corvex::vcDrawUnderLine(p, QColor(0, 0, 255));
  } else {
    // With WhenShown, the width is cleared only for a row with no word whose meaning is marked
    // shown. Otherwise it is cleared for any row with no word. A hidden meaning on a row that has
    // a word keeps its last width either way.
    if (reset == MeanWidthReset::WhenShown ? shown : pos < 0) meanWidth[row] = 0;
    corvex::vcDispExplain(-1, p, 0, 2);
  }
}

void WordRowsView::paintPron(int row, QPainter& p) const { paintRowPron(row, curRow, offset[row], p); }

void WordRowsView::repaintRow(int row) const {
  word[row]->update();
  mean[row]->update();
  pron[row]->update();
}

void WordRowsView::repaintCurrent() const {
  curWord->update();
  curMean->update();
  curPron->update();
}

// top gives the y of each row. The paint callbacks capture this and the row number, and the mouse
// and click handlers are bound to their row.
void WordRowsView::build(QWidget* client, const std::function<int(int)>& top, const WordRowFonts& fonts,
                         const WordRowHandlers& on, QFrame*& curPanel) {
  for (int row = 0; row < kWordRowCount; ++row) {
    const DegreeRow r = buildDegreeRow(client, row, top(row), fonts);
    word[row] = r.word;
    mean[row] = r.mean;
    degree[row] = r.degree;
    tmpDegree[row] = r.tmpDegree;
    pron[row] = r.pron;
    word[row]->onPaint = [this, row](QPainter& p) { paintWord(row, p); };
    mean[row]->onPaint = [this, row](QPainter& p) { paintMean(row, p); };
    pron[row]->onPaint = [this, row](QPainter& p) { paintPron(row, p); };
    // The word handler gets the row, the button and x; the meaning and phonetics handlers get the
    // row and the button; meanUp gets only the button.
    word[row]->onMouseDown = [f = on.wordDown, row](int b, int x, int) { f(row, b, x); };
    mean[row]->onMouseDown = [f = on.meanDown, row](int b, int, int) { f(row, b); };
    mean[row]->onMouseUp = on.meanUp;
    pron[row]->onMouseDown = [f = on.pronDown, row](int b, int, int) { f(row, b); };
    degree[row]->onClick = [f = on.degreeClick, row] { f(row); };
    tmpDegree[row]->onClick = [f = on.tmpDegreeClick, row] { f(row); };
  }
  const CurrentWordBar bar = buildCurrentWordBar(client, fonts);
  curPanel = bar.panel;
  curWord = bar.word;
  curMean = bar.mean;
  curPron = bar.pron;
  // The bar draws the word on curRow, or position -1 when curRow is outside the rows.
  const auto curPos = [this] { return curRow >= 0 && curRow < kWordRowCount ? globals().RowWordPos[curRow] : -1; };
  curWord->onPaint = [curPos](QPainter& p) { corvex::vcDispWord(curPos(), p, 0, 2); };
  curMean->onPaint = [curPos](QPainter& p) { corvex::vcDispExplain(curPos(), p, 0, 2); };
  curPron->onPaint = [curPos](QPainter& p) {
    if (curPos() >= 0) corvex::vcDispPronun(curPos(), p, 0, 2);
  };
}

void WordRowsView::showListPage(const std::vector<std::int32_t>& tmpDegrees, const std::function<void(int, int)>& filled,
                                QScrollBar* pageBar) {
  lastRow = startListPage();
  // Rows after the last filled one are cleared; the max with 0 clears every row when the list is
  // empty.
  for (int row = std::max(lastRow + 1, 0); row < kWordRowCount; ++row) {
    meanWidth[row] = 0;
    emptyDegreeRow(row, degree[row], tmpDegree[row]);
    repaintRow(row);
  }
  for (int row = 0; row <= lastRow; ++row) {
    const int w = wordAt(row);
    // tmpDegrees uses the same header offset as WordTags.
    const int tmp = tmpDegrees[corvex::kTagHeaderLongs + static_cast<std::size_t>(w)];
    fillDegreeRow(row, w, degree[row], tmpDegree[row], word[row], tmp, offset[row]);
    if (filled) filled(row, w);
    repaintRow(row);
  }
  {
    // The blocker keeps the page handler from running again while the bar is moved to the shown
    // page.
    const QSignalBlocker block(pageBar);
    pageBar->setValue(globals().CurPage);
  }
  repaintCurrent();
}

// Both the new row and the old row are repainted, so the underline moves; an old row outside the
// range, such as -1, is skipped.
void WordRowsView::moveCurrentRow(int row) {
  const int old = curRow;
  curRow = row;
  repaintCurrent();
  repaintRow(row);
  if (old >= 0 && old < kWordRowCount) repaintRow(old);
}

// The new degree is written into the word's tag as well as shown on the row.
void WordRowsView::paintRowDegree(int row, int d) {
  auto& g = globals();
  showRowDegree(degree[row], word[row], d);
  corvex::vcSetPriority(g.WordTags[corvex::kTagHeaderLongs + static_cast<std::size_t>(wordAt(row))], d);
}

bool WordRowsView::applyChosenDegree(int row, bool temporary, int& chosen, std::vector<std::int32_t>& tmpDegrees,
                                     const std::function<void(int)>& beforeMain) {
  // Any degree outside 0 to 5, such as the -1 of a dismissed menu, changes nothing. chosen is -1
  // again after every call.
  if (chosen < 0 || chosen > 5) {
    chosen = -1;
    return false;
  }
  const int w = wordAt(row);
  if (temporary) {
    tmpDegree[row]->setText(QString::number(chosen));
    tmpDegrees[corvex::kTagHeaderLongs + static_cast<std::size_t>(w)] = chosen;
  } else {
    // beforeMain gets the word number before the main degree changes.
    if (beforeMain) beforeMain(w);
    paintRowDegree(row, chosen);
  }
  chosen = -1;
  return true;
}

// With recall set, the click switches the meaning between shown (-1) and hidden (0). Otherwise
// menuReArm alternates: from -1 it only becomes 0; from any other value it becomes -1 and the
// degree menu opens. Clicks starting from 0 therefore open, skip, open.
void WordRowsView::meanLeftClick(int row, bool recall, int& menuReArm, const std::function<void()>& chooseDegree) {
  const std::size_t place = static_cast<std::size_t>(globals().PageFirstPos + row);
  if (recall) {
    if (place < meaningShown.size()) meaningShown[place] = meaningShown[place] != 0 ? 0 : -1;
  } else if (menuReArm == -1) {
    menuReArm = 0;
  } else {
    menuReArm = -1;
    chooseDegree();
  }
  mean[row]->update();
}

// Returns true only when the caller should speak the word.
bool WordRowsView::pronClicked(int row, int button) {
  switch (pronClick(offset[row], button)) {
    case PronClick::Speak: return true;
    case PronClick::Scrolled: pron[row]->update(); break;
    case PronClick::Nothing: break;
  }
  return false;
}

void WordRowsView::showLongRowMeaning(int row, const QWidget* client, int rightEdge, int& longMeanPos) {
  const auto& g = globals();
  const int width = measureMeaning(g.RowWordPos[row]);
  // With a meaning picture 228 wide, a measured width of 230 shows the strip (224 is not over
  // 230), while 200 does not.
  if (mean[row]->width() - 4 > width) return;
  longMeanPos = g.RowWordPos[row];
  showLongMeaning(longMean, mean[row], client, rightEdge, width);
}

QLabel* placeLabel(QWidget* parent, const QString& text, const QRect& at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}

// The members of out are references to the window's pointers, so they are set through a const
// reference.
void buildDegreeRangePanel(QWidget* client, const QString& autoHideCaption, bool smallTmpLists,
                           const DegreeRangeControls& out, const std::function<void()>& minChanged,
                           const std::function<void()>& maxChanged, const std::function<void()>& tmpChanged) {
  QFrame* panel = out.panel = new QFrame(client);
  panel->setObjectName(QStringLiteral("piDegree"));
  panel->setGeometry(0, 48, 183, 207);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  setColours(panel, kRowsBack);
  QFont big(QStringLiteral("Arial"));
  big.setPixelSize(16);
  big.setBold(true);
  QFont small(QStringLiteral("Arial"));
  small.setPixelSize(14);
  auto combo = [panel](const char* name, const QRect& at, const QFont& font) {
    auto* c = new QComboBox(panel);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(at);
    c->setFont(font);
    for (int d = 0; d <= 5; ++d) c->addItem(QString::number(d));
    return c;
  };
  // smallTmpLists makes the temporary lists 24 pixels high with the 14-pixel font instead of 26
  // pixels with the bold 16-pixel one.
  const int tmpHeight = smallTmpLists ? 24 : 26;
  const QFont& tmpFont = smallTmpLists ? small : big;
  placeLabel(panel, QStringLiteral("主陌生程度范围"), QRect(10, 8, 160, 20));
  out.degreeMin = combo("lsDegreeMin", QRect(10, 30, 60, 26), big);
  placeLabel(panel, QStringLiteral("到"), QRect(80, 34, 20, 20));
  out.degreeMax = combo("lsDegreeMax", QRect(104, 30, 60, 26), big);
  placeLabel(panel, QStringLiteral("临时陌生程度范围"), QRect(10, 68, 160, 20));
  out.tmpMin = combo("lsTmpMin", QRect(10, 90, 60, tmpHeight), tmpFont);
  placeLabel(panel, QStringLiteral("到"), QRect(80, 94, 20, 20));
  out.tmpMax = combo("lsTmpMax", QRect(104, 90, 60, tmpHeight), tmpFont);
  out.autoHide = new QCheckBox(autoHideCaption, panel);
  out.autoHide->setObjectName(QStringLiteral("ckAutoHide"));
  out.autoHide->setGeometry(10, 128, 168, 22);
  out.ok = new QPushButton(QStringLiteral("关闭"), panel);
  out.ok->setObjectName(QStringLiteral("btSetRangeOk"));
  out.ok->setGeometry(50, 164, 80, 28);
  out.ok->setAutoDefault(false);
  // The two main lists have separate handlers, while both temporary lists share tmpChanged.
  QObject::connect(out.degreeMin, &QComboBox::currentIndexChanged, panel, [minChanged] { minChanged(); });
  QObject::connect(out.degreeMax, &QComboBox::currentIndexChanged, panel, [maxChanged] { maxChanged(); });
  QObject::connect(out.tmpMin, &QComboBox::currentIndexChanged, panel, [tmpChanged] { tmpChanged(); });
  QObject::connect(out.tmpMax, &QComboBox::currentIndexChanged, panel, [tmpChanged] { tmpChanged(); });
  QObject::connect(out.ok, &QPushButton::clicked, panel, &QWidget::hide);
  panel->hide();
}

// The range stays 0 to 0 until takeWordList sets it.
QScrollBar* buildPageBar(QWidget* client, const QRect& at) {
  auto* bar = new QScrollBar(Qt::Vertical, client);
  bar->setObjectName(QStringLiteral("hsPage"));
  bar->setGeometry(at);
  bar->setRange(0, 0);
  return bar;
}

// Labels are made for as many pairs as the shorter span holds. Each label is at least wide enough
// for its widest text plus its frame on both sides and 2 pixels; only the last one stretches. The
// bar goes into the layout below the client area.
QStatusBar* buildStatusPanels(QWidget* window, QVBoxLayout* layout, std::span<const QString> widest,
                              std::span<QLabel*> panels) {
  auto* bar = new QStatusBar(window);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  for (std::size_t i = 0; i < widest.size() && i < panels.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(widest[i]) + 2 * panel->frameWidth() + 2);
    bar->addWidget(panel, i + 1 == widest.size() ? 1 : 0);
    panels[i] = panel;
  }
  layout->addWidget(bar);
  return bar;
}

// Range shows or hides the panel and raises it over the rows when it is shown. Uppercase passes
// the action's checked state, or false when there is no action. An unknown key returns false, so
// the caller can handle it.
bool runRowsToolKey(const QString& key, QWidget* rangePanel, const QAction* uppercase,
                    const std::function<void()>& resort, const std::function<void(bool)>& setUppercase) {
  if (key == QLatin1String("Range")) {
    rangePanel->setVisible(rangePanel->isHidden());
    if (rangePanel->isVisible()) rangePanel->raise();
  } else if (key == QLatin1String("ReSort")) {
    resort();
  } else if (key == QLatin1String("Uppercase")) {
    setUppercase(uppercase && uppercase->isChecked());
  } else {
    return false;
  }
  return true;
}

// Each widget's visibility is recorded before it is hidden; null widgets are skipped.
AskedWordsCover::AskedWordsCover(WordRowsControls& w) : m_detail(w.detail, DetailHide::Word) {
  std::vector<QWidget*> covered{w.pnCurWord, w.piCurWord, w.piCurMean, w.piCurPron, w.piLongMean};
  for (std::size_t row = 0; row < w.piWord.size(); ++row) covered.insert(covered.end(), {w.piWord[row], w.piMean[row], w.Picture1[row]});
  for (QWidget* widget : covered) {
    if (!widget) continue;
    m_hidden.emplace_back(widget, !widget->isHidden());
    widget->hide();
  }
}

// Each widget goes back to its recorded state, so widgets that were hidden before stay hidden.
AskedWordsCover::~AskedWordsCover() {
  for (auto [widget, shown] : m_hidden) widget->setVisible(shown);
}

}  // namespace lexmain
