/*
 * Copy-typing drill over the word range. btAgain_Click starts a run at the range's first word and
 * shows it. In teWord's event filter, each Enter counts an exact match and moves on through
 * wordStep, while letters push the pace gauge up; Timer2 lowers the pace and Timer1 updates the
 * clock. The last Enter shows accuracy and speed, then resets everything to the stopped state.
 * Running is -1 during a run and 0 otherwise.
 */
#include "main/drills/typingform.h"

#include "engine/vcapi/vcapi.h"
#include "main/drills/drillbase.h"
#include "main/drills/drillpictures.h"
#include "main/learning/pageformwidgets.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace lexmain {

// Example: 7 right out of 9 gives 700 / 9 = 77.
int typingAccuracy(int rightCount, int wordCount) { return wordCount > 0 ? rightCount * 100 / wordCount : 0; }

int typingSpeed(int wordCount, double seconds) {
  const double s = std::max(seconds, 1.0);
  // Example: 10 words in 40 s gives 10 / (40 / 60) = 15. 10 words in 0.5 s counts as 1 s and gives
  // 600.
  return int(std::nearbyint(wordCount / (s / 60.0)));
}

QString typingResult(int accuracy, int speed) {
  return QStringLiteral("正确率: ") + signedNumber(accuracy) + QStringLiteral("%   ") + QStringLiteral("速度: ") +
         signedNumber(speed) + QStringLiteral("词/分");
}

QString clockText(std::int64_t ms) {
  // Negative times show as zero, and the hours wrap at 24. Example: 3725000 ms is 3725 s, shown as
  // 01:02:05.
  const std::int64_t s = std::max<std::int64_t>(ms, 0) / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600 % 24, 2, 10, QLatin1Char('0'))
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

class FillGauge final : public QFrame {
 public:
  FillGauge(QWidget* parent, const QString& name, const QColor& colour) : QFrame(parent), m_colour(colour) {
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
  }
  void setValue(int v) {
    // Clamping keeps the painted bar inside the frame's contents.
    m_value = std::clamp(v, 0, 100);
    update();
  }
  int value() const { return m_value; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect in = contentsRect();
    // Example: with contents 100 pixels tall and a value of 37, the 37 bottom rows are filled,
    // starting at bottom - 37 + 1.
    const int h = in.height() * m_value / 100;
    p.fillRect(QRect(in.left(), in.bottom() - h + 1, in.width(), h), m_colour);
  }

 private:
  QColor m_colour;
  int m_value = 0;
};

namespace {

QLabel* panel(QWidget* parent, const char* name, const QString& text, QRect r) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(r);
  l->setFrameStyle(QFrame::Panel | QFrame::Raised);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

TypingForm::TypingForm(QWidget* parent) : QDialog(parent) {
  // The shared pointer keeps the timer alive inside the function object. monotonicMs can be
  // replaced, and the run times are taken from it.
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  monotonicMs = [timer] { return std::int64_t(timer->elapsed()); };
  build();
  LexorGlobals& g = globals();
  Running = 0;
  pnTotal->setText(QStringLiteral("共 ") + signedNumber(drillRangeCount()) + QStringLiteral("词"));
  // Until btAgain starts a run, the answer box stays disabled and the meaning is not painted.
  g.DrillWordPos = g.PageFirstPos;
  teWord->setEnabled(false);
  CenterForm(*this);
}

void TypingForm::build() {
  setObjectName(QStringLiteral("TypingForm"));
  setWindowTitle(QStringLiteral("澄心记2001"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(435, 284);
  auto* image1 = new QLabel(this);
  image1->setObjectName(QStringLiteral("Image1"));
  image1->setGeometry(24, 14, 120, 30);
  image1->setPixmap(bannerPicture(QStringLiteral("打字练习"), 120, 30));
  pnTotal = panel(this, "pnTotal", QString(), QRect(150, 18, 90, 24));
  pnTime = panel(this, "pnTime", QStringLiteral("00:00:00"), QRect(326, 18, 90, 24));
  piMean = new PagePicture(this, QStringLiteral("piMean"));
  piMean->setGeometry(24, 70, 277, 21);
  QFont songti;
  songti.setPointSize(12);
  piMean->setFont(songti);
  piMean->onPaint = [this](QPainter& p) {
    // The word is found by its offset from the range's first position, the same index showWord
    // uses.
    if (Running == -1) corvex::vcDispExplain(drillWordPosition(globals().DrillWordPos - globals().PageFirstPos), p, 1, 2);
  };
  QFont big;
  big.setPointSize(24);
  lbWord = new QLabel(this);
  lbWord->setObjectName(QStringLiteral("lbWord"));
  lbWord->setGeometry(24, 98, 277, 45);
  lbWord->setFont(big);
  auto* panel3 = new QFrame(this);
  panel3->setObjectName(QStringLiteral("Panel3D3"));
  panel3->setGeometry(20, 146, 285, 52);
  panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  teWord = new QLineEdit(panel3);
  teWord->setObjectName(QStringLiteral("teWord"));
  teWord->setGeometry(4, 4, 277, 44);
  teWord->setFont(big);
  QPalette green = teWord->palette();
  green.setColor(QPalette::Text, QColor(0, 128, 0));
  teWord->setPalette(green);
  // The filter sees Enter and letters before the line edit does.
  teWord->installEventFilter(this);

  panel(this, "Panel3D7", QStringLiteral("进度"), QRect(350, 56, 30, 16));
  panel(this, "Panel3D8", QStringLiteral("速度"), QRect(384, 56, 30, 16));
  panel(this, "Panel3D9", QString(), QRect(350, 72, 30, 16));
  panel(this, "Panel3D10", QString(), QRect(384, 72, 30, 16));
  auto* panel5 = new QFrame(this);
  panel5->setObjectName(QStringLiteral("Panel3D5"));
  panel5->setGeometry(346, 94, 72, 120);
  panel5->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pnProcess = new FillGauge(panel5, QStringLiteral("pnProcess"), QColor(0, 0, 200));
  pnProcess->setGeometry(6, 6, 26, 108);
  pnSpeed = new FillGauge(panel5, QStringLiteral("pnSpeed"), QColor(200, 0, 0));
  pnSpeed->setGeometry(40, 6, 26, 108);

  btAgain = new QPushButton(QStringLiteral("开  始"), this);
  btAgain->setObjectName(QStringLiteral("btAgain"));
  btAgain->setGeometry(170, 228, 80, 30);
  btExit = new QPushButton(QStringLiteral("返  回"), this);
  btExit->setObjectName(QStringLiteral("btExit"));
  btExit->setGeometry(256, 228, 80, 30);
  // Without this, Enter in the dialog would click the focused or default button.
  btAgain->setAutoDefault(false);
  btExit->setAutoDefault(false);
  connect(btAgain, &QPushButton::clicked, this, [this] { btAgain_Click(); });
  connect(btExit, &QPushButton::clicked, this, [this] { reject(); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(300);
  connect(Timer1, &QTimer::timeout, this, [this] { pnTime->setText(clockText(monotonicMs() - m_startMs)); });
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
}

int TypingForm::progress() const { return pnProcess->value(); }

void TypingForm::setSpeed(int level) {
  SpeedLevel = level;
  pnSpeed->setValue(level);
}

void TypingForm::showWord() {
  corvex::vcGetEnglishWordFromBook(drillWordPosition(globals().DrillWordPos - globals().PageFirstPos), CurrentWord);
  lbWord->setText(lexor::fromGbk(CurrentWord));
}

void TypingForm::btAgain_Click() {
  LexorGlobals& g = globals();
  // An empty range starts nothing: the box stays disabled.
  if (drillRangeCount() <= 0) return;
  RightCount = 0;
  teWord->setEnabled(true);
  teWord->clear();
  teWord->setFocus();
  Timer1->start();
  pnTime->setText(QStringLiteral("00:00:00"));
  m_startMs = monotonicMs();
  lbWord->clear();
  Running = -1;
  pnProcess->setValue(0);
  setSpeed(0);
  Timer2->start();
  piMean->update();
  pnTotal->setText(QStringLiteral("共 ") + signedNumber(drillRangeCount()) + QStringLiteral(" 词"));
  g.DrillWordPos = g.PageFirstPos;
  // RangeWordsLeft includes the word now shown.
  g.RangeWordsLeft = drillRangeCount();
  showWord();
}

void TypingForm::Timer2_Timer() {
  // The pace sinks by 5 every 300 ms while it is above 4. Example: 7 becomes 2 and then stays at
  // 2.
  if (SpeedLevel > 4) setSpeed(SpeedLevel - 5);
}

void TypingForm::wordStep() {
  LexorGlobals& g = globals();
  const int count = drillRangeCount();
  teWord->clear();
  // Progress is taken before moving on. With 4 words: 0% after the first Enter, 50% after the
  // third. The last Enter shows 75% for an instant and then resets to 0.
  pnProcess->setValue(count > 0 ? (count - g.RangeWordsLeft) * 100 / count : 0);
  // With two or more words left the run moves to the next word; at 1 the Enter that was just
  // pressed ends the run.
  if (g.RangeWordsLeft >= 2) {
    ++g.DrillWordPos;
    piMean->update();
    showWord();
    --g.RangeWordsLeft;
    return;
  }
  const double seconds = double(monotonicMs() - m_startMs) / 1000.0;
  // Words typed exactly are counted against the whole range, not against the words typed.
  const int accuracy = typingAccuracy(RightCount, count);
  RightCount = accuracy;
  const int speed = typingSpeed(count, seconds);
  lexor::messages().show(typingResult(accuracy, speed));
  Timer1->stop();
  Running = 0;
  pnTime->setText(QStringLiteral("00:00:00"));
  piMean->update();
  lbWord->clear();
  pnProcess->setValue(0);
  setSpeed(0);
  g.DrillWordPos = g.PageFirstPos;
  RightCount = 0;
  btAgain->setFocus();
  teWord->setEnabled(false);
}

bool TypingForm::eventFilter(QObject* watched, QEvent* e) {
  // Only during a run. The match is an exact, case-sensitive comparison of the shown text with the
  // typed text.
  if (watched == teWord && e->type() == QEvent::KeyPress && Running == -1) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      if (lbWord->text() == teWord->text()) ++RightCount;
      wordStep();
      return true;
    }
    const QString t = k->text();
    // Only a single lowercase letter counts. Each one raises the pace by 5, up to 100: 95 becomes
    // 100, and 100 stays at 100.
    if (t.size() == 1 && t[0] >= QLatin1Char('a') && t[0] <= QLatin1Char('z') && SpeedLevel + 5 <= 100)
      setSpeed(SpeedLevel + 5);
  }
  return QDialog::eventFilter(watched, e);
}

void TypingForm::keyPressEvent(QKeyEvent* e) {
  // Enter belongs to the text box; Escape closes as the return button does.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
  // Other keys, Escape among them, get the dialog's usual handling.
  QDialog::keyPressEvent(e);
}

}  // namespace lexmain
