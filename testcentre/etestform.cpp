/*
 * Runs one test paper in a fixed-size dialog. The constructor builds a grid of question frames,
 * opens the book library and starts the paper. Each page has a row of radio buttons per question,
 * and beside each button a ChoicePicture asks the form to paint its choice through the library at
 * a horizontal offset that mouse clicks scroll. Ticks are recorded in m_paper, and Next moves the
 * paper on a page and clears the ticks. Hand-in marks m_handedIn and accepts; cancelling, or a
 * confirmed Esc, closes the library and rejects.
 */
#include "testcentre/etestform.h"

#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_text_draw.h"
#include "engine/vcapi/vc_text_get.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "suitekit/sidekit.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace lextest {
namespace {

// Frame q takes its left from q % 2 and its top from q / 2, so q = 3 sits at (405, 274). Each
// array holds two entries, so q / 2 must stay below 2.
constexpr int kFrameW = 385, kFrameH = 225;
constexpr int kFrameLefts[] = {10, 405};
constexpr int kFrameTops[] = {42, 274};
// Choice row c of a frame sits at y = 92 + 32 * c; for example c = 2 gives 156.
constexpr int kRowTop = 92, kRowStep = 32;
constexpr int kChoiceH = 24;

template <typename T>
T* make(QWidget* parent, const QString& name) {
  auto* w = new T(parent);
  w->setObjectName(name);
  return w;
}

// 宋体 where it is installed, else a face with the Chinese glyphs, so that
// meanings never fall back to boxes.
QFont songFont(int pointSize) {
  QFont f;
  f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                 QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
  f.setPointSize(pointSize);
  return f;
}

}  // namespace

// Opaque painting is allowed because paintEvent fills the whole rect white every time.
ChoicePicture::ChoicePicture(eTestForm& form, int index, QWidget* parent)
    : QWidget(parent), m_form(form), m_index(index) {
  setObjectName(QStringLiteral("piMean(%1)").arg(index));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(songFont(11));
}

// The painter carries this widget's font and a black pen into paintChoice.
void ChoicePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setFont(font());
  p.setPen(Qt::black);
  m_form.paintChoice(p, m_index);
}

// Every mouse button is passed on; piMean_MouseDown decides what each one does.
void ChoicePicture::mousePressEvent(QMouseEvent* event) { m_form.piMean_MouseDown(m_index, event->button()); }

eTestForm::eTestForm(const TestSetup& setup, QWidget* parent)
    : QDialog(parent), m_setup(setup), m_paper(setup) {
  setObjectName(QStringLiteral("eTestForm"));
  setWindowTitle(QString::fromUtf8(kTestCaption));
  build();

  // When questions are meanings, the question labels take the hidden lbFont's song face in place
  // of bold Arial.
  if (m_setup.AskByMeaning == 1)
    for (QLabel* label : lbWord) label->setFont(lbFont->font());
  // If the library will not open, the form shows a message and returns before BeginTest.
  // m_libraryOpen stays false, so the destructor closes nothing.
  if (corvex::vcOpenBookLib(lexor::toGbk(m_setup.CurBookFile)) == -1) {
    lexor::messages().show(QString::fromUtf8(kMsgLibraryWontOpen));
    return;
  }
  m_libraryOpen = true;
  m_loaded = true;
  pnTotal->setText(QStringLiteral("共 ") + captionNumber(m_paper.questionCount()) + QStringLiteral(" 题"));
  lexkit::CenterForm(*this);
  corvex::vcSetUpperCaseFlag(0);
  BeginTest();
}

eTestForm::~eTestForm() {
  // A window that ends without a hand-in leaves no library open behind it.
  if (m_libraryOpen && !m_handedIn) corvex::vcCloseBookLib();
}

void eTestForm::build() {
  setFixedSize(800, 560);

  pnTotal = make<QLabel>(this, QStringLiteral("pnTotal"));
  pnTotal->setGeometry(10, 8, 120, 28);
  pnTotal->setFrameShape(QFrame::Panel);
  pnTotal->setFrameShadow(QFrame::Sunken);
  pnTotal->setAlignment(Qt::AlignCenter);

  lbFont = make<QLabel>(this, QStringLiteral("lbFont"));
  lbFont->setFont(songFont(12));
  lbFont->hide();

  QFont questionFont(QStringLiteral("Arial"), 12);
  questionFont.setBold(true);
  // k = q * kChoicesPerQuestion + c is the page-wide choice index that rbAnswer, piMean and
  // m_paper.choice share.
  for (int q = 0; q < kQuestionsPerPage; ++q) {
    auto* frame = make<QGroupBox>(this, QStringLiteral("frQuestion(%1)").arg(q));
    frame->setGeometry(kFrameLefts[q % 2], kFrameTops[q / 2], kFrameW, kFrameH);
    frQuestion[std::size_t(q)] = frame;

    auto* word = make<QLabel>(frame, QStringLiteral("lbWord(%1)").arg(q));
    // Three lines hold a meaning of the longest kind.
    word->setGeometry(10, 20, kFrameW - 20, 66);
    word->setFont(questionFont);
    word->setWordWrap(true);
    word->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbWord[std::size_t(q)] = word;

    // One group per question, so exclusivity applies only among that question's choices.
    auto* group = new QButtonGroup(this);
    m_slotButtons[std::size_t(q)] = group;
    for (int c = 0; c < kChoicesPerQuestion; ++c) {
      const int k = q * kChoicesPerQuestion + c;
      const int y = kRowTop + kRowStep * c;
      auto* button = make<QRadioButton>(frame, QStringLiteral("rbAnswer(%1)").arg(k));
      button->setGeometry(10, y + 2, 20, 20);
      group->addButton(button, k);
      // toggled also fires on uncheck; only a check is forwarded as a tick.
      connect(button, &QRadioButton::toggled, this, [this, k](bool on) {
        if (on) rbAnswer_Click(k);
      });
      rbAnswer[std::size_t(k)] = button;

      auto* picture = new ChoicePicture(*this, k, frame);
      picture->setGeometry(34, y, kFrameW - 44, kChoiceH);
      piMean[std::size_t(k)] = picture;
    }
  }

  lbHint = make<QLabel>(this, QStringLiteral("lbHint"));
  lbHint->setText(QString::fromUtf8(kLongMeaningHint));
  lbHint->setGeometry(10, 506, 380, 44);
  lbHint->setWordWrap(true);

  auto button = [this](const char* name, const char* text, int x) {
    auto* b = make<QPushButton>(this, QLatin1String(name));
    b->setText(QString::fromUtf8(text));
    b->setGeometry(x, 512, 110, 32);
    return b;
  };
  btNext = button("btNext", "下一页", 440);
  btDone = button("btDone", "交卷", 560);
  btCancel = button("btCancel", "中止考试", 680);
  connect(btNext, &QPushButton::clicked, this, &eTestForm::btNext_Click);
  connect(btDone, &QPushButton::clicked, this, &eTestForm::btDone_Click);
  connect(btCancel, &QPushButton::clicked, this, &eTestForm::btCancel_Click);
  // Enter must not hand in or abandon a test by accident.
  lexkit::KeepEnterHarmless(*this, nullptr);
}

void eTestForm::BeginTest() {
  m_paper.begin();
  clearAnswers();
  btNext->setEnabled(!m_paper.onLastPage());
  ShowQuestionPage();
}

// An exclusive group will not let its checked button be unchecked, so exclusivity is turned off
// while clearing. The blocker keeps toggled from reaching the tick handler.
void eTestForm::clearAnswers() {
  for (QButtonGroup* group : m_slotButtons) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) {
      const QSignalBlocker quiet(b);
      b->setChecked(false);
    }
    group->setExclusive(true);
  }
}

// Asking by meaning shows the meaning as the question, otherwise the English word; the GBK text is
// decoded and trimmed.
QString eTestForm::questionText(std::int32_t wordPos) const {
  std::string text;
  if (m_setup.AskByMeaning == 1)
    corvex::vcGetExplainFromBook(wordPos, text);
  else
    corvex::vcGetEnglishWordFromBook(wordPos, text);
  return lexor::fromGbk(text).trimmed();
}

void eTestForm::ShowQuestionPage() {
  for (int q = 0; q < kQuestionsPerPage; ++q) {
    // i counts from the first page, so question titles keep numbering across pages.
    const int i = m_paper.currentPage() * kQuestionsPerPage + q;
    frQuestion[std::size_t(q)]->setTitle(QStringLiteral("No.") + captionNumber(i + 1));
    // A slot with no question gets an empty label and disabled choices. Each picture's scroll
    // offset goes back to 0 on every page.
    const int asked = m_paper.questionInSlot(q);
    lbWord[std::size_t(q)]->setText(asked >= 0 ? questionText(m_paper.questions()[std::size_t(asked)].WordPos)
                                               : QString());
    for (int c = 0; c < kChoicesPerQuestion; ++c) {
      const int k = q * kChoicesPerQuestion + c;
      rbAnswer[std::size_t(k)]->setEnabled(asked >= 0 && m_paper.choice(k) != -1);
      piMean[std::size_t(k)]->offset = 0;
      piMean[std::size_t(k)]->update();
    }
  }
}

// A choice of -1 paints nothing. A choice shows the opposite side of the question: the word when
// asking by meaning, otherwise the meaning.
void eTestForm::paintChoice(QPainter& painter, int k) const {
  const std::int32_t pos = m_paper.choice(k);
  if (pos == -1) return;
  const int x = piMean[std::size_t(k)]->offset;
  if (m_setup.AskByMeaning == 1)
    corvex::vcDispWord(pos, painter, x, 2);
  else
    corvex::vcDispExplain(pos, painter, x, 2);
}

// Indexes out of range, or choices of -1, are ignored. A right click scrolls the text left one
// step while the offset is above kChoiceScrollFloor. A left click scrolls back toward 0 and also
// ticks the choice if its button is enabled.
void eTestForm::piMean_MouseDown(int k, Qt::MouseButton button) {
  if (k < 0 || k >= kPageChoices || m_paper.choice(k) == -1) return;
  ChoicePicture* picture = piMean[std::size_t(k)];
  if (button == Qt::RightButton) {
    if (picture->offset > kChoiceScrollFloor) picture->offset -= kChoiceScrollStep;
    picture->update();
  } else if (button == Qt::LeftButton) {
    if (picture->offset < 0) picture->offset += kChoiceScrollStep;
    picture->update();
    if (rbAnswer[std::size_t(k)]->isEnabled()) rbAnswer[std::size_t(k)]->setChecked(true);
  }
}

void eTestForm::rbAnswer_Click(int k) { m_paper.tick(k); }

// The guard stops a page move past the last page even if the button were clicked while still
// enabled.
void eTestForm::btNext_Click() {
  if (m_paper.onLastPage()) return;
  m_paper.next();
  btNext->setEnabled(!m_paper.onLastPage());
  clearAnswers();
  ShowQuestionPage();
}

void eTestForm::btDone_Click() {
  // Set before accept, so the destructor leaves the library open after a hand-in.
  m_handedIn = true;
  accept();
}

// Clears m_libraryOpen so the destructor does not close the library a second time. It calls
// QDialog::reject directly, which skips the confirmation in the override.
void eTestForm::btCancel_Click() {
  corvex::vcCloseBookLib();
  m_libraryOpen = false;
  QDialog::reject();
}

// Esc arrives here; the test ends only when the answer is Yes.
void eTestForm::reject() {
  // No is the default: Enter or a second Esc keeps the test.
  if (lexor::messages().show(QString::fromUtf8(kMsgConfirmAbandon), lexor::MsgButtons::YesNoDefaultNo,
                             lexor::MsgIcon::Question) == lexor::MsgAnswer::Yes)
    btCancel_Click();
}

}  // namespace lextest
