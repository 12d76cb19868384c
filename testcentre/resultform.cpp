/*
 * The result window of a handed-in test: the constructor marks the questions through
 * appendWrongWords behind a progress bar, shows the totals and the score, and then lists
 * m_questions a page at a time. Each row has three ResultCell frames whose paint and pressed
 * callbacks are lambdas bound to the form's row handlers. Every paint looks up questionAt(row) on
 * the current m_page, so changing page only resets the per-row state and asks the cells to
 * repaint. Word cells start drags that carry their row; a BoxIcon's dropped callback routes the
 * drop to dropOnBox. The engine book library stays open for painting until the destructor closes
 * it.
 */
#include "testcentre/resultform.h"

#include "engine/vcapi/vcapi.h"
#include "platform/services.h"
#include "platform/widgets/waitcursor.h"
#include "suitekit/cardbrowseform.h"
#include "suitekit/sidekit.h"
#include "testcentre/testmarking.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>

namespace lextest {

namespace {

// Layout in pixels.
constexpr int kRowTop = 84;
// Rows are 25 apart but cells are 24 high, which leaves a one-pixel gap between rows.
constexpr int kRowStep = 25;
constexpr int kCellHeight = 24;
constexpr int kWordLeft = 16, kWordWidth = 160;
constexpr int kMeanLeft = 182, kMeanWidth = 320;
constexpr int kYourLeft = 508, kYourWidth = 200;
constexpr int kBoxTop = 400;
constexpr int kBoxStep = 72;
// How far a long meaning moves with each press, and how far it may go.
constexpr int kScrollStep = 96;
// A right press moves only while the offset is above -640, so with a step of 96 it goes 0, -96, …,
// -576, -672 and stops there, one step past this limit.
constexpr int kScrollLimit = -640;

const QColor kGreen(0, 128, 0);

// A sunken, centred label at a fixed place, used for the three total panels.
QLabel* panel(const QString& name, QWidget* parent, const QRect& geometry) {
  auto* p = new QLabel(parent);
  p->setObjectName(name);
  p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  p->setAlignment(Qt::AlignCenter);
  p->setGeometry(geometry);
  return p;
}

// Sits 24 pixels above the first row, so it reads as the column title.
QLabel* heading(const QString& text, QWidget* parent, int x) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, kGreen);
  l->setPalette(pal);
  l->setGeometry(x, kRowTop - 24, 120, 20);
  return l;
}

}  // namespace

// The object name joins the name and the row, e.g. "Label1(3)"; the background is filled white.
ResultCell::ResultCell(const QString& name, int row, QWidget* parent) : QFrame(parent), m_row(row) {
  setObjectName(QStringLiteral("%1(%2)").arg(name).arg(row));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

// The frame is drawn first; then the callback draws, clipped to the cell so that a meaning moved
// left by its offset stays inside. A cell with no callback shows only its frame.
void ResultCell::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  if (!paint) return;
  QPainter p(this);
  p.setFont(font());
  p.setClipRect(rect());
  paint(p);
}

// A drag is allowed only for a left press on a draggable cell; the pressed callback still gets
// every button.
void ResultCell::mousePressEvent(QMouseEvent* e) {
  m_mayDrag = e->button() == Qt::LeftButton && draggable;
  m_pressAt = e->position().toPoint();
  if (pressed) pressed(e->button());
}

void ResultCell::mouseMoveEvent(QMouseEvent* e) {
  if (!m_mayDrag || !(e->buttons() & Qt::LeftButton)) return;
  // Moves shorter than the platform drag distance are ignored, so a plain click starts no drag.
  if ((e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
  m_mayDrag = false;
  // draggable is checked again because a page change since the press may have cleared it.
  if (!draggable) return;
  auto* drag = new QDrag(this);
  // The data carries the row on the shown page, not the question; dropOnBox looks the question up
  // again on the current page.
  drag->setMimeData(wordDragMime(m_row));
  const QPixmap picture = grab();
  drag->setPixmap(picture);
  // Right of the pointer, so that the box under it stays in sight.
  drag->setHotSpot(QPoint(-16, picture.height() / 2));
  // Runs the drag to its end with a copy action.
  drag->exec(Qt::CopyAction);
}

ResultForm::ResultForm(const TestSetup& setup, std::vector<TestQuestion> questions, ktcomm::DictObject& wordDict,
                       QWidget* parent)
    : QDialog(parent), m_askByMeaning(setup.AskByMeaning), m_questions(std::move(questions)) {
  setObjectName(QStringLiteral("ResultForm"));
  setWindowTitle(QString::fromUtf8(kTestCaption));
  buildControls();

  corvex::vcSetUpperCaseFlag(0);
  pnTotal->setText(totalText(static_cast<int>(m_questions.size())));
  // A long test's wrong words take a moment: a bar shows when it lasts over
  // half a second.
  QProgressDialog bar(parent);
  bar.setWindowTitle(QString::fromUtf8(kTestCaption));
  bar.setCancelButton(nullptr);
  bar.setMinimumDuration(500);
  bar.setWindowModality(Qt::ApplicationModal);
  auto progress = [&bar](int done, int total) {
    // Keeping the maximum at least 1 means a total of 0 still gives an ordinary bar rather than
    // Qt's zero-range busy bar.
    bar.setMaximum(std::max(total, 1));
    bar.setValue(done);
  };
  const std::vector<corvex::VcMessage> appendMessages =
      appendWrongWords(m_questions, wordDict, setup.CurBookFile, setup.ReviewNoteBookFlag, progress);
  // The bar is taken down before the append messages are shown, so they don't appear under it.
  bar.reset();
  for (const corvex::VcMessage& m : appendMessages)
    lexor::messages().show(m.text, lexor::MsgButtons::Ok, lexor::MsgIcon::None, m.title);
  // The score is computed from the questions as marked by the append step above.
  const int right = countRight(m_questions);
  pnRight->setText(rightText(right));
  pnResult->setText(scoreText(testScore(right, static_cast<int>(m_questions.size()))));

  // Paging starts over the whole question list; the right-only filter can shrink it later.
  setPages(static_cast<int>(m_questions.size()));
  lexkit::CenterForm(*this);
  ShowResultPage();
  for (int b = 0; b < 8; ++b) lexkit::ShowCardBoxCount(*Label2[static_cast<std::size_t>(b)], b);
}

// Closes the book library that the paint calls needed while the window was open.
ResultForm::~ResultForm() { corvex::vcCloseBookLib(); }

void ResultForm::buildControls() {
  setFixedSize(736, 520);
  pnTotal = panel(QStringLiteral("pnTotal"), this, QRect(16, 14, 150, 30));
  pnRight = panel(QStringLiteral("pnRight"), this, QRect(186, 14, 150, 30));
  pnResult = panel(QStringLiteral("pnResult"), this, QRect(356, 14, 150, 30));

  heading(QStringLiteral("单词"), this, kWordLeft);
  heading(QStringLiteral("词义"), this, kMeanLeft);
  heading(QStringLiteral("您的解答"), this, kYourLeft);

  const QFont wordFont(QStringLiteral("Arial"), 11);
  const QFont chineseFont(QStringLiteral("宋体"), 11);
  for (int r = 0; r < kResultRowsPerPage; ++r) {
    const auto i = static_cast<std::size_t>(r);
    const int y = kRowTop + r * kRowStep;
    Label1[i] = new ResultCell(QStringLiteral("Label1"), r, this);
    Label1[i]->setProperty("Tag", QStringLiteral("word"));
    Label1[i]->setGeometry(kWordLeft, y, kWordWidth, kCellHeight);
    Label1[i]->setFont(wordFont);
    // The lambdas capture the row index, not a question, so the same cells serve every page.
    Label1[i]->paint = [this, r](QPainter& p) { paintWord(r, p); };
    Picture2[i] = new ResultCell(QStringLiteral("Picture2"), r, this);
    Picture2[i]->setGeometry(kMeanLeft, y, kMeanWidth, kCellHeight);
    Picture2[i]->setFont(chineseFont);
    Picture2[i]->paint = [this, r](QPainter& p) { paintMeaning(r, p); };
    Picture2[i]->pressed = [this, r](Qt::MouseButton b) { Picture2_MouseDown(r, b); };
    piYour[i] = new ResultCell(QStringLiteral("piYour"), r, this);
    piYour[i]->setGeometry(kYourLeft, y, kYourWidth, kCellHeight);
    piYour[i]->setFont(chineseFont);
    piYour[i]->paint = [this, r](QPainter& p) { paintAnswer(r, p); };
    // Only a left press toggles the answer; other buttons do nothing here.
    piYour[i]->pressed = [this, r](Qt::MouseButton b) {
      if (b == Qt::LeftButton) piYour_Click(r);
    };
  }
  hsPage = new QScrollBar(Qt::Vertical, this);
  hsPage->setObjectName(QStringLiteral("hsPage"));
  // Row r starts at kRowTop + 25r and is 24 high, so the last row ends at kRowTop + 25N - 1, where
  // the bar ends too.
  hsPage->setGeometry(kYourLeft + kYourWidth + 6, kRowTop, 18, kResultRowsPerPage * kRowStep - 1);
  // A page step of 1 makes a click on the trough move exactly one page.
  hsPage->setPageStep(1);
  connect(hsPage, &QScrollBar::valueChanged, this, &ResultForm::hsPage_Change);

  ckOnly = new QCheckBox(QStringLiteral("只显示答错的题"), this);
  ckOnly->setObjectName(QStringLiteral("ckOnly"));
  ckOnly->setGeometry(kWordLeft, kRowTop + kResultRowsPerPage * kRowStep + 8, 200, 24);
  connect(ckOnly, &QCheckBox::clicked, this, [this] { ckOnly_Click(); });

  auto* hint = new QLabel(QStringLiteral("将单词拖到卡片盒图标上，即将单词制成卡片"), this);
  hint->setGeometry(kWordLeft, kBoxTop - 28, 420, 22);
  for (int b = 0; b < 8; ++b) {
    const auto i = static_cast<std::size_t>(b);
    // Box b sits at x = 24 + 72b, e.g. box 7 at 528; its count label is 72 wide, starting 12 to
    // its left.
    const int x = kWordLeft + 8 + b * kBoxStep;
    imgBox[i] = new BoxIcon(b, this);
    imgBox[i]->move(x, kBoxTop);
    imgBox[i]->dropped = [this, b](int row) { dropOnBox(b, row); };
    imgBox[i]->doubleClicked = [this, b] { imgBox_DblClick(b); };
    Label2[i] = new QLabel(this);
    Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(b));
    Label2[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette pal = Label2[i]->palette();
    pal.setColor(QPalette::WindowText, kGreen);
    Label2[i]->setPalette(pal);
    Label2[i]->setGeometry(x - 12, kBoxTop + 44, 72, 20);
  }

  btEnd = new QPushButton(QStringLiteral("结  束"), this);
  btEnd->setObjectName(QStringLiteral("btEnd"));
  btEnd->setGeometry(600, 470, 110, 32);
  // "结束" accepts the dialog.
  connect(btEnd, &QPushButton::clicked, this, &QDialog::accept);
}

void ResultForm::setPages(int listed) {
  m_pageCount = resultPageCount(listed);
  m_page = 0;
  // Blocked so that setting the value to 0 doesn't call hsPage_Change; the caller shows the page
  // itself. With no pages the range is still 0..0.
  const QSignalBlocker quiet(hsPage);
  hsPage->setRange(0, std::max(0, m_pageCount - 1));
  hsPage->setValue(0);
}

const TestQuestion* ResultForm::questionAt(int row) const {
  // Index = page × rows per page + row; past the end it gives null, so the blank rows of the last
  // page paint nothing.
  const std::size_t q = static_cast<std::size_t>(m_page) * kResultRowsPerPage + static_cast<std::size_t>(row);
  return q < m_questions.size() ? &m_questions[q] : nullptr;
}

void ResultForm::ShowResultPage() {
  for (int r = 0; r < kResultRowsPerPage; ++r) {
    const auto i = static_cast<std::size_t>(r);
    // Rows now hold other questions, so their toggle and scroll state starts fresh.
    m_answerShowsMeaning[i] = false;
    // A new page starts with its meanings at the left edge.
    m_meaningOffset[i] = 0;
    const TestQuestion* q = questionAt(r);
    // A question whose WordPos is -1 paints no word or meaning and can't be dragged.
    Label1[i]->draggable = q && q->WordPos != -1;
    Label1[i]->update();
    Picture2[i]->update();
    piYour[i]->update();
  }
}

void ResultForm::paintWord(int row, QPainter& p) const {
  const TestQuestion* q = questionAt(row);
  if (!q || q->WordPos == -1) return;
  // The word is black only when IsRight is 1, otherwise red.
  p.setPen(q->IsRight == 1 ? QColor(Qt::black) : QColor(Qt::red));
  corvex::vcDispWord(q->WordPos, p, 0, 2);
}

void ResultForm::paintMeaning(int row, QPainter& p) const {
  const TestQuestion* q = questionAt(row);
  if (!q || q->WordPos == -1) return;
  p.setPen(Qt::black);
  corvex::vcDispExplain(q->WordPos, p, m_meaningOffset.at(static_cast<std::size_t>(row)), 2);
}

void ResultForm::paintAnswer(int row, QPainter& p) const {
  const TestQuestion* q = questionAt(row);
  if (!q) return;
  p.setPen(Qt::black);
  // A ChosenPos of -1 (no choice made) is passed on to the engine as -1.
  if (q->ChosenPos == -1) {
    corvex::vcDispExplain(-1, p, 0, 2);
  } else if (m_askByMeaning == 1 && !m_answerShowsMeaning.at(static_cast<std::size_t>(row))) {
    corvex::vcDispWord(q->ChosenPos, p, 0, 2);
  } else {
    corvex::vcDispExplain(q->ChosenPos, p, 0, 2);
  }
}

void ResultForm::hsPage_Change(int value) {
  // Values out of range are ignored; the max(1, …) still admits 0 when there are no pages.
  if (value < 0 || value >= std::max(1, m_pageCount)) return;
  m_page = value;
  ShowResultPage();
}

void ResultForm::ckOnly_Click() {
  // The box is hidden so the learner can't click it again; keepOnlyWrong gets the question list
  // and its count sets the new page count.
  ckOnly->hide();
  setPages(keepOnlyWrong(m_questions));
  ShowResultPage();
}

void ResultForm::piYour_Click(int row) {
  // Toggling applies only when asking by meaning and the row holds a question.
  if (row < 0 || row >= kResultRowsPerPage || m_askByMeaning != 1 || !questionAt(row)) return;
  auto& flag = m_answerShowsMeaning[static_cast<std::size_t>(row)];
  flag = !flag;
  piYour[static_cast<std::size_t>(row)]->update();
}

void ResultForm::Picture2_MouseDown(int row, Qt::MouseButton button) {
  if (row < 0 || row >= kResultRowsPerPage) return;
  int& offset = m_meaningOffset[static_cast<std::size_t>(row)];
  if (button == Qt::RightButton && offset > kScrollLimit) {
    offset -= kScrollStep;
  } else if (button == Qt::LeftButton && offset < 0) {
    offset += kScrollStep;
  } else {
    // No change, so no repaint.
    return;
  }
  Picture2[static_cast<std::size_t>(row)]->update();
}

void ResultForm::dropOnBox(int box, int row) {
  if (box < 0 || box >= 8 || row < 0 || row >= kResultRowsPerPage) return;
  // The box's hand state is cleared before any check, so an ignored drop also clears it.
  imgBox[static_cast<std::size_t>(box)]->setHand(false);
  const TestQuestion* q = questionAt(row);
  if (!q || q->WordPos == -1) return;
  // A result of -3 gets the warning and leaves the count alone; any other result refreshes the box
  // count and beeps.
  if (corvex::vcDragIntoCardBox(box, q->WordPos) == -3) {
    lexor::messages().show(QString::fromUtf8(kMsgCardNotAdded), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    return;
  }
  lexkit::ShowCardBoxCount(*Label2[static_cast<std::size_t>(box)], box);
  QApplication::beep();
}

void ResultForm::imgBox_DblClick(int box) {
  if (box < 0 || box >= 8) return;
  // The card file is opened only to count and is closed at once; a box with 0 or fewer cards opens
  // nothing.
  const int n = corvex::vcOpenAndGetCardNum(box);
  corvex::vcCloseCardFile();
  if (n <= 0) return;
  {
    // The wait cursor covers loading only and is restored before the browser runs; the braces end
    // the browser before the count is refreshed.
    lexor::WaitCursor wait;
    lexkit::CardBrowseForm browse(box, this);
    wait.restore();
    if (browse.loaded()) lexor::dialogs().exec(browse);
  }
  // Browsing may have changed the box, so its count is read again.
  lexkit::ShowCardBoxCount(*Label2[static_cast<std::size_t>(box)], box);
}

}  // namespace lextest
