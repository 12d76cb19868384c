/*
 * Runs the tape-reading window. The constructor restores the read count and interval from user
 * settings, works out how many words to run and starts TimerBrowse, whose ticks bring each word in
 * turn through showNextWord. A word's readings are chained through schedule as readOnce steps
 * until endReading clears Busy, which lets the next due tick move on. Running, Busy and
 * StopReading are shared by the ticks, the readings, the buttons and the keys, and a nonzero value
 * means set. unload stops everything once, whichever way the window closes.
 */
#include "main/drills/recordform.h"

#include "common/system.h"
#include "engine/vcapi/vcapi.h"
#include "main/drills/drillbase.h"
#include "main/drills/pronunciationwidgets.h"
#include "main/drills/pronunciationwords.h"
#include "main/drills/tapeinterval.h"
#include "main/learning/pageformwidgets.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lexmain {

RecordForm::RecordForm(QWidget* parent) : QDialog(parent) {
  build();
  SetProductCaption(*this);
  LexorGlobals& g = globals();
  const int times = GetUserSetting(QStringLiteral("RecordReadTimes"), QStringLiteral("0")).trimmed().toInt();
  // The combo index is what gets saved, and index i reads the word i + 1 times.
  cbReadTimes->setCurrentIndex(std::clamp(times, 0, 7));
  connect(cbReadTimes, &QComboBox::activated, this, [](int index) {
    SaveUserSetting(QStringLiteral("RecordReadTimes"), QString::number(index));
  });
  ListMode = pronunciationListMode(g.WordListSource);
  // Runs no more words than the range really has in its list.
  g.RunWordCount = std::min(g.RangeWordCount, pronunciationRangeCount(ListMode));
  IntervalMs = intervalFromSetting(GetUserSetting(QStringLiteral("RecordInterval"), QStringLiteral("4000")));
  applyInterval();
  showWordsLeft();
  schedule = [this](int ms, std::function<void()> fn) { QTimer::singleShot(ms, this, std::move(fn)); };
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // With TickCount at 2, the first tick shows the first word at once.
  TickCount = 2;
  TimerBrowse->start();
  CenterForm(*this);
}

RecordForm::~RecordForm() { unload(); }

void RecordForm::build() {
  setObjectName(QStringLiteral("RecordForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(580, 236);
  piBrowse = pronunciationPicture(this, "piBrowse", QRect(8, 8, 564, 112), Qt::black, Qt::white);
  pronunciationLabel(this, "lbReadTimes", QStringLiteral("朗读次数"), QRect(8, 128, 60, 24), false);
  cbReadTimes = new QComboBox(this);
  cbReadTimes->setObjectName(QStringLiteral("cbReadTimes"));
  for (int i = 1; i <= 8; ++i) cbReadTimes->addItem(QString::number(i));
  cbReadTimes->setGeometry(70, 128, 50, 24);
  pronunciationLabel(this, "lbInterval", QStringLiteral("录制速度:"), QRect(132, 128, 64, 24), false);
  teInterval = new QLineEdit(this);
  teInterval->setObjectName(QStringLiteral("teInterval"));
  teInterval->setEnabled(false);
  teInterval->setGeometry(198, 128, 80, 24);
  UpDown1 = new QWidget(this);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setGeometry(280, 128, 18, 24);
  auto* arrows = new QVBoxLayout(UpDown1);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  btIntervalUp = new QToolButton(UpDown1);
  btIntervalUp->setObjectName(QStringLiteral("btIntervalUp"));
  btIntervalUp->setArrowType(Qt::UpArrow);
  btIntervalDown = new QToolButton(UpDown1);
  btIntervalDown->setObjectName(QStringLiteral("btIntervalDown"));
  btIntervalDown->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {btIntervalUp, btIntervalDown}) {
    b->setFixedSize(18, 12);
    b->setFocusPolicy(Qt::NoFocus);
    arrows->addWidget(b);
  }
  lbPercentage = pronunciationLabel(this, "lbPercentage", QString(), QRect(310, 128, 110, 24), false);
  pnBrowseDegree = pronunciationLabel(this, "pnBrowseDegree", QString(), QRect(430, 128, 142, 24), true);
  pnCanSpeak = pronunciationLabel(this, "pnCanSpeak", QString(), QRect(8, 160, 564, 28), true);
  btPause = pronunciationButton(this, "btPause", QStringLiteral("&A 暂停"), QRect(8, 198, 130, 30));
  btNext = pronunciationButton(this, "btNext", QStringLiteral("&S 下一个"), QRect(152, 198, 130, 30));
  btHelp = pronunciationButton(this, "btHelp", QStringLiteral("帮 助"), QRect(296, 198, 130, 30));
  btReturn = pronunciationButton(this, "btReturn", QStringLiteral("&E 结束录制"), QRect(440, 198, 132, 30));
  lbword = fontCarrier(this, "lbword", QStringLiteral("Arial"), 36, false);
  lbPron = fontCarrier(this, "lbPron", QStringLiteral("QelPhonetic"), 15, false);
  lbMean = fontCarrier(this, "lbMean", QStringLiteral("Arial"), 12, true);

  TimerBrowse = new QTimer(this);
  TimerBrowse->setObjectName(QStringLiteral("TimerBrowse"));
  connect(TimerBrowse, &QTimer::timeout, this, &RecordForm::TimerBrowse_Timer);

  piBrowse->onPaint = [this](QPainter& p) {
    if (m_painting != 0) paintShownWord(p, globals().ShownWordPos, *lbword, *lbPron, *lbMean, 30);
  };
  connect(btIntervalUp, &QToolButton::clicked, this, &RecordForm::IntervalUp);
  connect(btIntervalDown, &QToolButton::clicked, this, &RecordForm::IntervalDown);
  btPause->onClick = [this] { btPause_Click(); };
  btNext->onClick = [this] { btNext_Click(); };
  btHelp->onClick = [] {
    ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("\\doc\\lexor2003help.htm#record")));
  };
  btReturn->onClick = [this] { reject(); };
}

void RecordForm::applyInterval() {
  TimerBrowse->setInterval(tapeTimerPeriod(IntervalMs));
  teInterval->setText(intervalText(IntervalMs));
}

void RecordForm::IntervalUp() {
  const int before = IntervalMs;
  IntervalMs = intervalUp(IntervalMs);
  if (IntervalMs != before) applyInterval();
}

void RecordForm::IntervalDown() {
  const int before = IntervalMs;
  IntervalMs = intervalDown(IntervalMs);
  if (IntervalMs != before) applyInterval();
}

void RecordForm::showWordsLeft() {
  lbPercentage->setText(QStringLiteral("还有 ") + signedNumber(globals().RunWordCount - WordsDone) +
                        QStringLiteral(" 词"));
}

void RecordForm::TimerBrowse_Timer() {
  if (Running == 0) return;
  // A word whose readings still run holds the count at 2, so the next word waits for endReading
  // without losing ticks.
  if (TickCount == 2 && Busy != 0) return;
  // The picture stays blank until the first tick.
  m_painting = 1;
  // The count goes 0, 1, 2 and then shows a word, so each word stays at least three ticks. For
  // example, a word shown at tick 5 is followed at tick 8 at the earliest.
  const int before = TickCount++;
  if (before != 2) return;
  TickCount = 0;
  showNextWord();
}

void RecordForm::showNextWord() {
  LexorGlobals& g = globals();
  // Reached on the tick after the last word; with RunWordCount 0 that is the very first tick.
  if (WordsDone >= g.RunWordCount) {
    WordsDone = 0;
    TimerBrowse->stop();
    lexor::messages().show(QString::fromUtf8(kTapeEnd));
    reject();
    return;
  }
  ++WordsDone;
  showWordsLeft();
  ++WordIndex;
  g.ShownWordPos = pronunciationWordPosition(ListMode, WordIndex);
  const std::int32_t* tag = pronunciationWordTag(ListMode, WordIndex);
  pnBrowseDegree->setText(QStringLiteral("陌生程度: ") + QString::number(tag ? corvex::vcGetPriority(*tag) : 0));
  CurrentWord.clear();
  corvex::vcGetEnglishWordFromBook(g.ShownWordPos, CurrentWord);
  piBrowse->update();
  // Busy stays set until endReading, and the return panel stays off while the word is read.
  Busy = -1;
  StopReading = 0;
  pnCanSpeak->clear();
  btReturn->setEnabled(false);
  m_reading = 0;
  m_lastReading = cbReadTimes->currentIndex();
  // The readings run after this tick has returned: ticks that come while a
  // voice plays only count.
  schedule(0, [this] { readOnce(); });
}

void RecordForm::readOnce() {
  if (Running == 0 || Busy == 0) return;
  QPointer<RecordForm> alive(this);
  SpeakWord(lexor::fromGbk(CurrentWord));
  // The window can be destroyed while SpeakWord runs, and then nothing of it is touched.
  if (!alive) return;
  // StopReading, set by pause and next, cuts the remaining readings after the one just played.
  if (Running == 0 || StopReading != 0 || m_reading >= m_lastReading) {
    endReading();
    return;
  }
  // The number of readings was fixed when the word came, but the half-second gap reads the live
  // combo index. With index 2 the word is read, then a gap, read, a gap, read, and it ends after
  // three readings.
  const bool gap = m_reading < cbReadTimes->currentIndex();
  ++m_reading;
  schedule(gap ? 500 : 0, [this] { readOnce(); });
}

void RecordForm::endReading() {
  btReturn->setEnabled(true);
  // From here on, the next due tick may bring the next word.
  Busy = 0;
  if (Running != 0) pnCanSpeak->setText(QString::fromUtf8(kCanSpeak));
}

void RecordForm::btPause_Click() {
  // Pausing also ends the current word's readings, and resuming is refused once the run has
  // stopped.
  StopReading = -1;
  if (TimerBrowse->isActive()) {
    TimerBrowse->stop();
    btPause->setText(QStringLiteral("&A 继续"));
  } else if (Running != 0) {
    TimerBrowse->start();
    btPause->setText(QStringLiteral("&A 暂停"));
  }
}

void RecordForm::btNext_Click() {
  StopReading = -1;
  // Forcing the count to 2 shows the next word at once when no reading runs, even while paused,
  // since the tick checks only Running. During a reading the word comes at the first tick after
  // the reading ends.
  TickCount = 2;
  TimerBrowse_Timer();
}

void RecordForm::PageDown() {
  // Unlike next, this leaves the readings alone. During a reading it only makes the first tick
  // after they end bring the next word.
  TickCount = 2;
  TimerBrowse_Timer();
}

bool RecordForm::eventFilter(QObject* watched, QEvent* e) {
  // The filter is installed on the window and every child, so the key table sees keys wherever the
  // focus is.
  if (const auto taken = previewKeys(e, [this](QKeyEvent& k) { return previewKey(k); })) return *taken;
  return QDialog::eventFilter(watched, e);
}

// Keys the preview leaves are accepted here, so they never reach QDialog's own handling, such as
// Escape closing the dialog or Enter pressing a default button.
void RecordForm::keyPressEvent(QKeyEvent* e) { e->accept(); }

bool RecordForm::previewKey(QKeyEvent& e) {
  const bool keypad = e.modifiers() & Qt::KeypadModifier;
  switch (e.key()) {
    case Qt::Key_PageDown:
      PageDown();
      return true;
    case Qt::Key_Insert:
      btPause_Click();
      return true;
    case Qt::Key_0:
      // The keypad 0 pauses; a typed 0 is swallowed.
      if (keypad) btPause_Click();
      return true;
    case Qt::Key_Escape:
      reject();
      return true;
    case Qt::Key_F2: {
      const LexorGlobals& g = globals();
      // F2 replays the word only between readings, with Busy set meanwhile so the ticks wait.
      if (g.SoundFilesReady != 0 && g.AudioReady != 0 && Busy == 0) {
        QPointer<RecordForm> alive(this);
        Busy = -1;
        SpeakWord(lexor::fromGbk(CurrentWord));
        if (alive) Busy = 0;
      }
      return true;
    }
    default:
      break;
  }
  // The access letters of the panels.
  const QString t = e.text();
  // Other Alt keys are not taken and go on to the widget.
  if (e.modifiers() & Qt::AltModifier) {
    if (t.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0 || e.key() == Qt::Key_A) btPause_Click();
    else if (e.key() == Qt::Key_S) btNext_Click();
    else if (e.key() == Qt::Key_E && btReturn->isEnabled()) reject();
    else return false;
    return true;
  }
  return false;
}

void RecordForm::unload() {
  // Both done and the destructor call this, and the flag makes the second call do nothing.
  if (m_unloaded) return;
  m_unloaded = true;
  SaveUserSetting(QStringLiteral("RecordInterval"), QString::number(IntervalMs));
  Running = 0;
  StopReading = -1;
  TimerBrowse->stop();
  // A voice still playing ends with the window.
  lexor::soundOut().stop();
}

void RecordForm::done(int r) {
  // Unloading before QDialog::done stops the timer and the voice on every close path: the return
  // panel, Escape, or the end of the run.
  unload();
  QDialog::done(r);
}

}  // namespace lexmain
