/*
 * Pronunciation drill window: for each word in the run it speaks the standard voice and draws its
 * wave, records the learner, then draws and plays the recording back.
 * WaveSetStatus(Idle/Standard/Recording/OwnPlaying) sets which buttons are enabled. Key handling
 * acts only through enabled buttons, so the state table alone decides what may start. Busy guards
 * the blocking SpeakWord calls, and the QPointer checks cover the window being deleted while a
 * sound plays. done stops recording and sound exactly once.
 */
#include "main/drills/waveform.h"

#include "engine/vcapi/vcapi.h"
#include "main/drills/pronunciationwidgets.h"
#include "main/drills/pronunciationwords.h"
#include "main/learning/pageformwidgets.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace lexmain {
namespace {

const QColor kStandardPen(15, 174, 115);
const QColor kOwnPen(128, 64, 0);
constexpr int kWaveHeight = 102;  // 1530 twips

bool soundsReady() {
  const LexorGlobals& g = globals();
  // Both flags must be nonzero; otherwise ShowNextWord shows the word without speaking it.
  return g.SoundFilesReady != 0 && g.AudioReady != 0;
}

}  // namespace

QString recordErrorText(const QString& deviceError) {
  // A device failure is the learner's to mend; a file failure says nothing more.
  if (deviceError.isEmpty()) return QString::fromUtf8(kRecordError);
  return QString::fromUtf8(kRecordError) + QString::fromUtf8(kRecordCheckMic) + QStringLiteral("\n（") + deviceError +
         QStringLiteral("）");
}

WaveForm::WaveForm(QWidget* parent) : QDialog(parent) {
  build();
  SetProductCaption(*this);
  LexorGlobals& g = globals();
  ListMode = pronunciationListMode(g.WordListSource);
  // A range longer than the list it names ends with the list.
  g.RunWordCount = std::min(g.RangeWordCount, pronunciationRangeCount(ListMode));
  showWordsLeft();
  // Buffers from the microphone go to the engine's recording for as long as
  // this window records; it stops them before it goes.
  installEventFilter(this);
  // The filter is installed on every child so that keys reach previewKey whichever child has
  // focus.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  WaveSetStatus(Idle);
  CenterForm(*this);
}

WaveForm::~WaveForm() { stopRecordingIfAny(); }

void WaveForm::build() {
  setObjectName(QStringLiteral("WaveForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(586, 375);
  const QColor window = palette().color(QPalette::Window);

  pronunciationLabel(this, "pnTitle", QStringLiteral("跟读对比"), QRect(8, 8, 110, 26), true);
  btStandard = pronunciationButton(this, "btStandard", QStringLiteral("&S 标准发音"), QRect(8, 48, 110, 30));
  btRecord = pronunciationButton(this, "btRecord", QStringLiteral("&R 开始跟读"), QRect(8, 88, 110, 30));
  btManSound = pronunciationButton(this, "btManSound", QStringLiteral("&E 您的发音"), QRect(8, 128, 110, 30));
  btNext = pronunciationButton(this, "btNext", QStringLiteral("&A 下一个"), QRect(8, 168, 110, 30));
  btReturn = pronunciationButton(this, "btReturn", QStringLiteral("返 回"), QRect(8, 208, 110, 30));
  pronunciationLabel(this, "lbDegreeCaption", QStringLiteral("陌生程度"), QRect(8, 256, 60, 22), false);
  pnBrowseDegree = pronunciationLabel(this, "pnBrowseDegree", QString(), QRect(72, 252, 40, 30), true);
  lbPercentage = pronunciationLabel(this, "lbPercentage", QString(), QRect(8, 296, 110, 22), false);

  piBrowse = pronunciationPicture(this, "piBrowse", QRect(128, 8, 450, 88), Qt::black, Qt::white);
  pronunciationLabel(this, "pnStandard", QStringLiteral("标准波形"), QRect(128, 100, 450, 20), true);
  piSrc = pronunciationPicture(this, "piSrc", QRect(128, 120, 450, kWaveHeight), window, kStandardPen);
  lbNoSound = pronunciationLabel(piSrc, "lbNoSound", QString::fromUtf8(kNoRealVoice), QRect(150, 36, 150, 28), true);
  lbNoSound->hide();
  lbYourWave = pronunciationLabel(this, "lbYourWave", QString::fromUtf8(kYourWave), QRect(128, 228, 450, 20), true);
  piMan = pronunciationPicture(this, "piMan", QRect(128, 248, 450, kWaveHeight), window, kOwnPen);

  lbword = fontCarrier(this, "lbword", QStringLiteral("Arial"), 21.75, false);
  lbPron = fontCarrier(this, "lbPron", QStringLiteral("QelPhonetic"), 15, false);
  lbMean = fontCarrier(this, "lbMean", QStringLiteral("Arial"), 12, true);

  timerBegin = new QTimer(this);
  timerBegin->setObjectName(QStringLiteral("timerBegin"));
  timerBegin->setInterval(300);
  // When started, it fires once: it stops itself and then shows the next word.
  connect(timerBegin, &QTimer::timeout, this, [this] {
    timerBegin->stop();
    ShowNextWord();
  });

  piBrowse->onPaint = [this](QPainter& p) {
    // m_painting is set by the first ShowNextWord, so the picture stays blank before then.
    if (m_painting != 0) paintShownWord(p, globals().ShownWordPos, *lbword, *lbPron, *lbMean, 12);
  };
  piSrc->onPaint = [this](QPainter& p) {
    // The wave is drawn only after a word's standard voice has been loaded.
    if (HasStandardWave == -1) corvex::vcDrawSrcWave(p, kWaveHeight);
  };
  piMan->onPaint = [this](QPainter& p) {
    if (HasOwnRecording == -1) corvex::vcDrawManWave(p, kWaveHeight);
  };

  btStandard->onClick = [this] { btStandard_Click(); };
  btRecord->onClick = [this] { btRecord_Click(); };
  btManSound->onClick = [this] { btManSound_Click(); };
  btNext->onClick = [this] { ShowNextWord(); };
  btReturn->onClick = [this] { reject(); };
}

void WaveForm::WaveSetStatus(int state) {
  // Only the Idle branch uses this: the own-sound button is enabled there only after a recording.
  const bool own = HasOwnRecording == -1;
  switch (state) {
    case Idle:
      btNext->setEnabled(true);
      btStandard->setEnabled(true);
      btRecord->setEnabled(true);
      btRecord->setText(QStringLiteral("&R 开始跟读"));
      btManSound->setEnabled(own);
      btReturn->setEnabled(true);
      break;
    case Standard:
      btNext->setEnabled(false);
      btStandard->setEnabled(true);
      btRecord->setEnabled(false);
      btRecord->setText(QStringLiteral("开始跟读"));
      btManSound->setEnabled(false);
      btReturn->setEnabled(false);
      break;
    case Recording:
      btNext->setEnabled(false);
      btStandard->setEnabled(false);
      btRecord->setEnabled(true);
      btRecord->setText(QStringLiteral("&R 停止录音"));
      btManSound->setEnabled(false);
      btReturn->setEnabled(false);
      break;
    case OwnPlaying:
      btNext->setEnabled(false);
      btStandard->setEnabled(false);
      btRecord->setEnabled(false);
      btRecord->setText(QStringLiteral("&R 开始跟读"));
      btManSound->setEnabled(true);
      btReturn->setEnabled(false);
      break;
    // An unknown state returns early and leaves both the buttons and WaveStatus as they were.
    default:
      return;
  }
  WaveStatus = state;
}

void WaveForm::showWordsLeft() {
  // Example: RunWordCount 3 and WordsDone 1 give a count of 2.
  lbPercentage->setText(QStringLiteral("还有") + QString::number(globals().RunWordCount - WordsDone) +
                        QStringLiteral("词"));
}

void WaveForm::ShowNextWord() {
  // SpeakWord lets events run while the voice plays, so this guard refuses re-entry during it and
  // after closing has begun.
  if (Busy != 0 || m_closing) return;
  LexorGlobals& g = globals();
  // The word never changes under a running recording.
  stopRecordingIfAny();
  m_painting = 1;
  // WordsDone is reset before reject, so the count starts again from zero.
  if (WordsDone >= g.RunWordCount) {
    WordsDone = 0;
    lexor::messages().show(QString::fromUtf8(kWaveEnd));
    reject();
    return;
  }
  ++WordsDone;
  showWordsLeft();
  ++WordIndex;
  g.ShownWordPos = pronunciationWordPosition(ListMode, WordIndex);
  const std::int32_t* tag = pronunciationWordTag(ListMode, WordIndex);
  Degree = tag ? corvex::vcGetPriority(*tag) : 0;
  pnBrowseDegree->setText(QString::number(Degree));
  CurrentWord.clear();
  corvex::vcGetEnglishWordFromBook(g.ShownWordPos, CurrentWord);
  piBrowse->update();
  // The last word's recording is forgotten, so the own-sound button goes off in the Idle call
  // below.
  HasOwnRecording = 0;
  WaveSetStatus(Idle);
  if (!soundsReady()) {
    // Nothing is heard, and no waveform of the last word stays under this one.
    HasStandardWave = 0;
    piSrc->update();
    piMan->update();
    return;
  }
  // If the window is deleted during SpeakWord, nothing more of it is touched.
  QPointer<WaveForm> alive(this);
  Busy = -1;
  WaveSetStatus(Standard);
  const std::int32_t r = SpeakWord(lexor::fromGbk(CurrentWord));
  if (!alive) return;
  // Result 3 is the no-real-voice case: no standard wave is drawn, and lbNoSound is shown in its
  // place.
  if (r == 3) {
    HasStandardWave = 0;
    lbNoSound->show();
  } else {
    HasStandardWave = -1;
    lbNoSound->hide();
    corvex::vcSetVisualWaveDataStandard(CurrentWord);
  }
  piSrc->update();
  piMan->update();
  Busy = 0;
  WaveSetStatus(Idle);
}

void WaveForm::btStandard_Click() {
  // The enabled check means a direct call during Recording or OwnPlaying does nothing.
  if (Busy != 0 || m_closing || !btStandard->isEnabled()) return;
  QPointer<WaveForm> alive(this);
  Busy = -1;
  WaveSetStatus(Standard);
  const std::int32_t r = SpeakWord(lexor::fromGbk(CurrentWord));
  if (!alive) return;
  lbNoSound->setVisible(r == 3);
  WaveSetStatus(Idle);
  Busy = 0;
}

void WaveForm::btRecord_Click() {
  if (m_closing || !btRecord->isEnabled()) return;
  if (WaveStatus == Idle) {
    // 1 means the recording started. -1 adds the engine's device error to the message, and any
    // other value gives the plain text. After a failure the status stays Idle.
    const int started = corvex::vcRecordMic();
    if (started == 1) {
      WaveSetStatus(Recording);
    } else {
      corvex::vcStopRecordMic();
      lexor::messages().show(recordErrorText(started == -1 ? QString::fromUtf8(corvex::kWaveInOpenError) : QString()));
    }
    return;
  }
  if (WaveStatus != Recording) return;
  corvex::vcStopRecordMic();
  // Result -1 shows the file error and the call is repeated with 1. Result 1 shows the too-long
  // caption, and any other result the normal one.
  const int rc = corvex::vcSetVisualWaveDataMan(0);
  if (rc == -1) {
    lexor::messages().show(QString::fromUtf8(kMicFileError));
    corvex::vcSetVisualWaveDataMan(1);
  } else {
    lbYourWave->setText(QString::fromUtf8(rc == 1 ? kYourWaveTooLong : kYourWave));
  }
  // This is set even after a file error, so the recording is still played back and can be
  // replayed.
  HasOwnRecording = -1;
  piMan->update();
  WaveSetStatus(Idle);
  // The Idle call just above enabled the own-sound button, so this plays the recording at once.
  btManSound_Click();
}

void WaveForm::btManSound_Click() {
  // Checking for OwnPlaying keeps a second playback from starting inside the first.
  if (m_closing || !btManSound->isEnabled() || WaveStatus == OwnPlaying) return;
  QPointer<WaveForm> alive(this);
  WaveSetStatus(OwnPlaying);
  corvex::vcPlayYourSound();
  if (alive) WaveSetStatus(Idle);
}

void WaveForm::stopRecordingIfAny() {
  if (WaveStatus != Recording) return;
  corvex::vcStopRecordMic();
  // Only the field is set, not the buttons. ShowNextWord sets them itself afterwards, and done is
  // closing the window.
  WaveStatus = Idle;
}

bool WaveForm::eventFilter(QObject* watched, QEvent* e) {
  // When previewKeys yields a value, that value is the result and the dialog's own filter is
  // skipped.
  if (const auto taken = previewKeys(e, [this](QKeyEvent& k) { return previewKey(k); })) return *taken;
  return QDialog::eventFilter(watched, e);
}

// Accepting every key keeps QDialog from acting on Esc or Enter by itself.
void WaveForm::keyPressEvent(QKeyEvent* e) { e->accept(); }

// A key acts only while its button is enabled, so a key can never start what
// the state table forbids (a word change while recording, a second voice).
bool WaveForm::previewKey(QKeyEvent& e) {
  auto run = [](PagePanel* b, const std::function<void()>& f) {
    // A key bound to a disabled button is still consumed, so it does nothing.
    if (b->isEnabled()) f();
    return true;
  };
  switch (e.key()) {
    case Qt::Key_PageDown:
      return run(btNext, [this] { ShowNextWord(); });
    case Qt::Key_Escape:
      // Esc stops a voice or a recording; with nothing running it closes.
      if (WaveStatus == Recording) {
        btRecord_Click();
        return true;
      }
      if (WaveStatus == Standard || WaveStatus == OwnPlaying) {
        // Stopping the output ends the play call that is waiting, and its caller then returns the
        // status to Idle.
        lexor::soundOut().stop();
        return true;
      }
      return run(btReturn, [this] { reject(); });
    case Qt::Key_F2:
      // F2 repeats the word's voice only when Idle, with sounds ready and nothing busy; in every
      // other case it is consumed and ignored.
      if (soundsReady() && Busy == 0 && WaveStatus == Idle) {
        QPointer<WaveForm> alive(this);
        Busy = -1;
        WaveSetStatus(Standard);
        SpeakWord(lexor::fromGbk(CurrentWord));
        if (!alive) return true;
        WaveSetStatus(Idle);
        Busy = 0;
      }
      return true;
    default:
      break;
  }
  const QString t = e.text();
  // The "0" key is consumed and does nothing.
  if (t == QLatin1String("0")) return true;
  if (t.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0) return run(btNext, [this] { ShowNextWord(); });
  if (t.compare(QLatin1String("r"), Qt::CaseInsensitive) == 0) return run(btRecord, [this] { btRecord_Click(); });
  if (t.compare(QLatin1String("e"), Qt::CaseInsensitive) == 0)
    return run(btManSound, [this] { btManSound_Click(); });
  if (t.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0)
    return run(btStandard, [this] { btStandard_Click(); });
  return false;
}

void WaveForm::done(int r) {
  // The flag makes the clean-up run once even if done is reached again, and every handler refuses
  // to act once it is set.
  if (!m_closing) {
    m_closing = true;
    timerBegin->stop();
    // Nothing keeps recording or playing for a window that is gone.
    stopRecordingIfAny();
    lexor::soundOut().stop();
  }
  QDialog::done(r);
}

}  // namespace lexmain
