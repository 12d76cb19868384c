/*
 * Builds the test centre's main window at fixed coordinates around a RangePanel over the shared
 * RangePanelModel, and turns the chosen options into a TestSetup. The panel's rangeTextChanged
 * signal rewrites the question-count caption from m_model.StudyWordCount, while the range-mode
 * radios switch between that caption and the cbQtNum list and show or hide the range frame.
 * btBegin_Click hands the mode, count text and the model's word lists to planTest. It shows any
 * refusal; otherwise it fills a TestSetup from the plan and the model and passes it, with this
 * window, to m_runTest.
 */
#include "testcentre/testmainform.h"

#include "platform/services.h"
#include "suitekit/rangepanelwidget.h"
#include "testcentre/testoptions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace lextest {
namespace {
// The order matches RangeMode, because radio index m is passed on as the mode: 0 whole range, 1
// range sample, 2 whole-content sample.
const char* const kRangeModes[] = {"考当前范围内所有单词", "对当前范围内的单词随机抽查", "对整本书的单词随机抽查"};
// Index 1 checked sets AskByMeaning to 1 in btBegin_Click.
const char* const kDirections[] = {"根据英文选中文", "根据中文选英文"};
}  // namespace

MainForm::MainForm(lexkit::RangePanelModel& model, const QString& userName, RunTest runTest, QWidget* parent)
    : lexkit::ExitOnlyWindow(parent), m_model(model), m_runTest(std::move(runTest)) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromUtf8(kMainCaption));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // Children are placed with setGeometry, not layouts, so the coordinates below assume this fixed
  // size.
  setFixedSize(404, 560);

  lbUser = new QLabel(QStringLiteral("用户名：") + userName, this);
  lbUser->setObjectName(QStringLiteral("lbUser"));
  lbUser->setGeometry(12, 8, 380, 22);

  panel = new lexkit::RangePanel(model, this);
  panel->move(12, 34);
  // The question count stands in the question frame, not in the range frame.
  panel->frm->setObjectName(QStringLiteral("frmRange"));
  panel->frm->setTitle(QStringLiteral("当前单词范围"));
  panel->lbDegree->setText(QStringLiteral("陌生程度:"));
  panel->lbTotal->hide();
  connect(panel, &lexkit::RangePanel::rangeTextChanged, this, &MainForm::SetRangeText);
  // A fatal report from the panel takes the same finish() path as the exit button.
  connect(panel, &lexkit::RangePanel::fatal, this, [this] {
    finish();
  });

  frQuestions = new QGroupBox(QStringLiteral("题目选择"), this);
  frQuestions->setObjectName(QStringLiteral("frQuestions"));
  frQuestions->setGeometry(12, 290, 380, 132);
  lbQtNum = new QLabel(QStringLiteral("题目数量："), frQuestions);
  lbQtNum->setObjectName(QStringLiteral("lbQtNum"));
  lbQtNum->setGeometry(16, 24, 200, 24);
  cbQtNum = new QComboBox(frQuestions);
  cbQtNum->setObjectName(QStringLiteral("cbQtNum"));
  // Over the number of lbQtNum, which it hides while it is shown.
  const int numberLeft = 16 + lbQtNum->fontMetrics().horizontalAdvance(lbQtNum->text());
  cbQtNum->setGeometry(numberLeft, 23, 80, 26);
  cbQtNum->addItems(questionCountEntries());
  // Entry 4 of questionCountEntries is "120".
  cbQtNum->setCurrentIndex(kDefaultCountEntry);
  // Hidden because the window opens in whole-range mode, which shows the range's count instead.
  cbQtNum->hide();
  for (int m = 0; m < 3; ++m) {
    auto* rb = new QRadioButton(QString::fromUtf8(kRangeModes[m]), frQuestions);
    rb->setObjectName(QStringLiteral("rbRangeMode(%1)").arg(m));
    rb->setGeometry(16, 54 + 24 * m, 350, 22);
    // m is captured by value so each button reports its own mode.
    connect(rb, &QRadioButton::clicked, this, [this, m] { rbRangeMode_Click(m); });
    rbRangeMode[std::size_t(m)] = rb;
  }
  rbRangeMode[0]->setChecked(true);

  frType = new QGroupBox(QStringLiteral("考试形式"), this);
  frType->setObjectName(QStringLiteral("frType"));
  frType->setGeometry(12, 430, 380, 56);
  for (int i = 0; i < 2; ++i) {
    auto* rb = new QRadioButton(QString::fromUtf8(kDirections[i]), frType);
    rb->setObjectName(QStringLiteral("rbGameType(%1)").arg(i));
    rb->setGeometry(30 + 180 * i, 24, 160, 24);
    rbGameType[std::size_t(i)] = rb;
  }
  rbGameType[0]->setChecked(true);

  btBegin = new QPushButton(QStringLiteral("开始考试"), this);
  btBegin->setObjectName(QStringLiteral("btBegin"));
  btBegin->setGeometry(40, 504, 130, 36);
  btBegin->setDefault(true);
  btExit = new QPushButton(QStringLiteral("退出"), this);
  btExit->setObjectName(QStringLiteral("btExit"));
  btExit->setGeometry(234, 504, 130, 36);
  setExitButton(btExit);
  connect(btBegin, &QPushButton::clicked, this, &MainForm::btBegin_Click);
  connect(btExit, &QPushButton::clicked, this, [this] {
    finish();
  });
}

// On success the panel and the caption are brought up to the reloaded model; false is passed on
// untouched.
bool MainForm::CountDefaultForBook() {
  if (!m_model.CountDefaultForBook()) return false;
  panel->refresh();
  SetRangeText();
  return true;
}

void MainForm::SetRangeText() {
  lbQtNum->setText(QStringLiteral("题目数量：") + captionNumber(m_model.StudyWordCount));
}

int MainForm::rangeMode() const {
  for (int m = 0; m < 3; ++m)
    if (rbRangeMode[std::size_t(m)]->isChecked()) return m;
  // With no radio checked the whole range is assumed.
  return kWholeRange;
}

void MainForm::rbRangeMode_Click(int mode) {
  // Checking here lets a call from code move the radio as a click would.
  rbRangeMode[std::size_t(mode)]->setChecked(true);
  switch (mode) {
    case kWholeRange:
      // The caption is refreshed because in this mode the count is the range's size.
      SetRangeText();
      cbQtNum->hide();
      panel->frm->show();
      break;
    case kRangeSample:
      cbQtNum->show();
      panel->frm->show();
      break;
    default:
      cbQtNum->show();
      // The range plays no part in a sample of the whole content.
      panel->frm->hide();
      // Left on "全部", a whole-content sample would ask every word of the content, so the list
      // moves to entry 2, "80".
      if (cbQtNum->currentText() == QString::fromUtf8(kAllQuestions)) cbQtNum->setCurrentIndex(kBookSampleFallbackEntry);
      break;
  }
}

void MainForm::btBegin_Click() {
  const TestPlan plan =
      planTest(rangeMode(), cbQtNum->currentText(), m_model.StudyWords, m_model.StudyWordCount, m_model.BookWordCount);
  // A refusal from planTest, such as too few words or a sample larger than the range, stops here:
  // no setup is built and m_runTest is not called.
  if (!plan.refusal.isEmpty()) {
    lexor::messages().show(plan.refusal);
    return;
  }
  TestSetup setup;
  setup.TestWords = plan.TestWords;
  setup.TestQuestionCount = plan.TestQuestionCount;
  setup.RangeWords = plan.RangeWords;
  // The second direction, Chinese to English, sets AskByMeaning to 1.
  setup.AskByMeaning = rbGameType[1]->isChecked() ? 1 : 0;
  setup.BookIndex = m_model.BookIndex;
  setup.BookWordCount = m_model.BookWordCount;
  setup.CurBookFile = m_model.CurBookFile;
  setup.ReviewNoteBookFlag = m_model.ReviewNoteBookFlag;
  // Without a runTest callback the start button checks the plan and does nothing more.
  if (m_runTest) m_runTest(setup, this);
}

void MainForm::keyPressEvent(QKeyEvent* event) {
  // Escape is the exit button's key, Enter the start button's.
  if (event->key() == Qt::Key_Escape) {
    btExit->click();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    pressOnEnter(btBegin);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace lextest
