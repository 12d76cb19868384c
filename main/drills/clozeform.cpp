/*
 * Runs a typed-answer drill that shows a sentence with the drilled word blanked out and checks the
 * form the learner types. The constructor builds the widgets, reads the auto-sound setting, starts
 * the scored drill at pass 1, routes keys to previewKey() and asks for the first word; the shared
 * search then calls prepareWord(), which loads m_cloze and shows either the sentence's translation
 * or the word's meaning. Enter calls answer() while asking and NextDrillWord() after a wrong
 * answer, as m_state says; F2 and F3 give the spoken and the meaning hints. m_cloze is read by the
 * box painters, answer() and speech alike.
 */
#include "main/drills/clozeform.h"

#include "engine/vcapi/vcapi.h"
#include "main/drills/drillwidgets.h"
#include "main/learning/pageformwidgets.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace lexmain {
namespace {

// Background colour of every painted box of this drill.
const QColor kLightYellow(255, 255, 224);

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect r) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(r);
  return l;
}

PagePicture* box(QWidget* parent, const char* name, QRect r, const QFont& f) {
  return drillBox(parent, QLatin1String(name), r, f, kLightYellow);
}

}  // namespace

// Keeps the engine's cloze only when the call returns 1 and the answer is not empty; otherwise it
// starts from a value-initialized ClozeSentence holding just the word, so for "take" the answer is
// "take" with length 4. found may be null.
corvex::ClozeSentence drillCloze(ktcomm::DictObject& dict, const std::string& word, bool* found) {
  corvex::ClozeSentence c;
  const bool got = corvex::vcGetClozeSentence(dict, word, c) == 1 && !c.answer.empty();
  if (!got) {
    // No sentence, or one without any form of the word: the meaning is asked.
    c = corvex::ClozeSentence{};
    c.answer = word;
    c.answerLength = int(word.size());
  }
  if (found) *found = got;
  return c;
}

ClozeForm::ClozeForm(QWidget* parent) : TypedAnswerDrill(parent) {
  build();
  CenterForm(*this);
  SetProductCaption(*this);
  // Parsed as a number: the stored "-1" or "0" from unload(), or the default "1" when nothing is
  // stored, give -1 (on) or 0 (off); text that is not a number reads as 0, so off.
  AutoSound = GetUserSetting(QStringLiteral("AutoSentenceSound"), QStringLiteral("1")).trimmed().toInt() != 0 ? -1 : 0;
  ckSoundSentence->setChecked(AutoSound != 0);
  // The score must start before the first word is searched, and the key filter is installed after
  // build() so every child control built there is covered.
  startScoredDrill(lbRounds);
  m_state = State::Asking;
  imgWhat->show();
  previewKeys();
  NextDrillWord();
}

void ClozeForm::build() {
  setObjectName(QStringLiteral("ClozeForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(586, 250);
  const QFont arial = drillFont(QStringLiteral("Arial"), 14.25);

  ckSoundSentence = new QCheckBox(QStringLiteral("例句自动发声"), this);
  ckSoundSentence->setObjectName(QStringLiteral("ckSoundSentence"));
  ckSoundSentence->setGeometry(10, 6, 150, 22);
  lbRounds = label(this, "lbRounds", QString(), QRect(380, 6, 80, 22));
  pnTotal = label(this, "pnTotal", QString(), QRect(465, 6, 110, 22));
  pnTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  piESentence = box(this, "piESentence", QRect(10, 32, 566, 112), arial);
  // A child of the sentence box, drawn over its top when a word has no sentence.
  piMean = box(piESentence, "piMean", QRect(16, 8, 536, 26), drillFont(QString(), 12));
  piMean->hide();
  // Its y of 84 also bounds the sentence drawing, which stops at 82 pixels so the sentence stays
  // above this translation line.
  lbCSentence = label(piESentence, "lbCSentence", QStringLiteral("词义提示："), QRect(16, 84, 536, 24));
  lbCSentence->setFont(drillFont(QString(), 12));

  SSPanel2 = label(this, "SSPanel2", QStringLiteral("在此输入单词："), QRect(10, 152, 120, 34));
  SSPanel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  SSPanel2->setAlignment(Qt::AlignCenter);
  teWord = new QLineEdit(this);
  teWord->setObjectName(QStringLiteral("teWord"));
  teWord->setGeometry(134, 152, 220, 34);
  teWord->setFont(arial);
  teWord->setMaxLength(20);
  // The three faces share one rectangle, so only one of them may be visible at a time.
  imgWhat = faceLabel(this, "imgWhat", Face::What, QRect(362, 149, 40, 40));
  imgGood = faceLabel(this, "imgGood", Face::Good, QRect(362, 149, 40, 40));
  imgBad = faceLabel(this, "imgBad", Face::Bad, QRect(362, 149, 40, 40));
  lbRight = label(this, "lbRight", QString(), QRect(410, 152, 166, 34));
  lbRight->setFont(arial);
  QPalette red = lbRight->palette();
  red.setColor(QPalette::WindowText, QColor(200, 0, 0));
  lbRight->setPalette(red);
  lbRight->hide();

  Label2 = label(this, "Label2", QStringLiteral("词义提示："), QRect(10, 194, 80, 24));
  piMeanHint = box(this, "piMeanHint", QRect(92, 194, 380, 24), drillFont(QString(), 10.5));
  piMeanHint->hide();
  btReturn = returnLink(*this, QStringLiteral("结束填空"), QRect(486, 192, 90, 28));
  Label1 = label(this, "Label1", QStringLiteral("F2发音提示，F3词义提示，ESC返回"), QRect(10, 226, 566, 20));

  makePauseTimer();

  // Draws only when the cloze has a sentence; with the box 566 wide the text gets 558 pixels.
  piESentence->onPaint = [this](QPainter& p) {
    // Measured in pixels, so a long sentence wraps inside the box.
    if (m_cloze.sentenceLength > 0)
      corvex::vcDisplayClozeSentence(p, m_cloze.sentence, piESentence->width() - 8, lbCSentence->y() - 2);
  };
  // Both meaning boxes paint the explanation at the current range position, so an update() after a
  // word change shows the new meaning.
  piMean->onPaint = [this](QPainter& p) { corvex::vcDispExplain(wordPosition(), p, 1, 2); };
  piMeanHint->onPaint = [this](QPainter& p) { corvex::vcDispExplain(wordPosition(), p, 1, 2); };
  piMean->onMouseDown = [this](int, int, int) { teWord->setFocus(); };
  // The box changes AutoSound at once; the setting itself is written only in unload().
  connect(ckSoundSentence, &QCheckBox::clicked, this, [this](bool on) { AutoSound = on ? -1 : 0; });
}

// Hides the shown answer and the meaning hint of the last word before clearAnswerAndSearch() runs.
void ClozeForm::NextDrillWord() {
  lbRight->hide();
  piMeanHint->hide();
  clearAnswerAndSearch();
}

// Called by searchNextWord() when no word after the current one is left unanswered in the pass.
void ClozeForm::atPassEnd() { piESentence->update(); }

void ClozeForm::prepareWord() {
  corvex::vcGetEnglishWordFromBook(wordPosition(), CurrentWord);
  bool found = false;
  m_cloze = drillCloze(globals().WordDict, CurrentWord, &found);
  // With a sentence the translation goes under it; without one the meaning box is shown and the
  // translation line emptied, so the learner answers from the meaning.
  if (found) {
    piMean->hide();
    lbCSentence->setText(lexor::fromGbk(m_cloze.meaning).trimmed());
  } else {
    piMean->show();
    piMean->update();
    lbCSentence->clear();
  }
  // Resets the state left by a wrong answer, so Enter answers again.
  m_state = State::Asking;
  piESentence->update();
  // Automatic speech skips words asked by meaning, since they have no sentence.
  if (AutoSound != 0 && m_cloze.sentenceLength > 0) speakSentence(false);
}

// Speaks the sample when it has text; F2 passes true so a word without a sample is still spoken by
// itself, while automatic speech passes false and stays quiet. Nothing is spoken while closing,
// and a hidden window defers to speakOnShow().
void ClozeForm::speakSentence(bool orWord) {
  if (closing() || !readyToSpeak()) return;
  const QString sample = lexor::fromGbk(m_cloze.sample);
  if (m_cloze.sampleLength > 0 && !sample.trimmed().isEmpty()) SpeakText(sample);
  else if (orWord) SpeakText(lexor::fromGbk(CurrentWord));
}

void ClozeForm::answer() {
  const QString text = teWord->text();
  const std::string typed = lexor::toGbk(text);
  // The typed text is converted to GBK and compared with the engine's answer by vcStrcmp; an empty
  // box never counts as right.
  const bool right = !text.isEmpty() && corvex::vcStrcmp(typed, m_cloze.answer) == 0;
  if (right) {
    piMean->update();
    pauseAfterRight();
    return;
  }
  // An empty box is kept as a single blank, which differs from the word, so the word is then
  // noted.
  TypedText = text.isEmpty() ? std::string(" ") : typed;
  // The base form typed where the sentence needs another form is wrong for
  // the pass but no reason to note the word.
  const bool notTheWord = corvex::vcStrcmp(TypedText, CurrentWord) != 0;
  teWord->clear();
  markWrong();
  imgBad->show();
  // AwaitNext makes the next Enter move on through NextDrillWord() instead of answering again.
  m_state = State::AwaitNext;
  imgWhat->hide();
  lbRight->setText(lexor::fromGbk(m_cloze.answer));
  lbRight->show();
  corvex::vcWrongSound();
  // For "go" in a sentence that needs "went", typing "go" marks the pass wrong but leaves the
  // notebook alone, while typing "goes" notes the word.
  if (notTheWord) appendWrongWord(CurrentWord);
}

// Returns true for keys used up here; false lets a key reach the line edit, which is how typed
// letters arrive. Escape closes even during a pause, Home and End are always swallowed, and while
// pausing or a sound plays Enter, F2 and F3 are swallowed without acting.
bool ClozeForm::previewKey(QKeyEvent& e) {
  const int key = e.key();
  if (key == Qt::Key_Escape) {
    reject();
    return true;
  }
  if (key == Qt::Key_Home || key == Qt::Key_End) return true;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (m_state == State::Pausing || soundBusy()) return enter || key == Qt::Key_F2 || key == Qt::Key_F3;
  if (enter) {
    if (m_state == State::AwaitNext) NextDrillWord();
    else answer();
    return true;
  }
  if (key == Qt::Key_F2) {
    speakSentence(true);
    return true;
  }
  if (key == Qt::Key_F3) {
    piMeanHint->show();
    piMeanHint->update();
    return true;
  }
  return false;
}

// Stops Timer1 and stores the box as "-1" or "0", the values the constructor reads back.
void ClozeForm::unload() {
  Timer1->stop();
  SaveUserSetting(QStringLiteral("AutoSentenceSound"), ckSoundSentence->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
}

}  // namespace lexmain
