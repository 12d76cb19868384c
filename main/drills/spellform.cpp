/*
 * Runs the spelling drill: the word is spoken, or its meaning is shown when there is no sound, and
 * the learner types it. prepareWord loads the word, its meaning and its degree, then speaks it.
 * Enter reaches answer, which either starts the base's pause after a right answer or shows the
 * comparison and waits in AwaitNext for the next Enter. previewKey sees every key before the edit
 * box, including an Enter pressed while the word is still heard; speakWord judges that answer once
 * the voice ends.
 */
#include "main/drills/spellform.h"

#include "engine/vcapi/vcapi.h"
#include "main/drills/drillwidgets.h"
#include "main/drills/pronunciationwidgets.h"
#include "main/learning/meaningscroll.h"
#include "main/learning/pageformwidgets.h"
#include "main/learning/spellcomparison.h"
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

const QColor kLightYellow(255, 255, 224);
constexpr int kSmallestMeaningPixels = 11;

}  // namespace

SpellForm::SpellForm(QWidget* parent) : TypedAnswerDrill(parent) {
  build();
  LexorGlobals& g = globals();
  SetProductCaption(*this);
  // The setting is saved as "-1" when on and "0" when off; any nonzero number, such as -1, checks
  // the box.
  ckAutoInc->setChecked(GetUserSetting(QStringLiteral("ReviewSpellAutoInc"), QStringLiteral("0")).trimmed().toInt() != 0);
  startScoredDrill(lbRounds);
  ContrastOn = 0;
  m_state = State::Asking;
  imgWhat->show();
  NoSound = 0;
  CenterForm(*this);
  if (g.AudioReady == 0) {
    // Without a sound device nothing can be heard: the meaning is the question.
    NoSound = -1;
    ckNoSound->setChecked(true);
    ckNoSound->setEnabled(false);
  }
  // Meaning and pronunciation start hidden (-1); F3 and F4 toggle each one between -1 and 0.
  MeaningHidden = -1;
  PronHidden = -1;
  previewKeys();
  NextDrillWord();
}

void SpellForm::build() {
  setObjectName(QStringLiteral("SpellForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(585, 248);
  const QFont songti = drillFont(QString(), 12);

  ckNoSound = new QCheckBox(QStringLiteral("单词不发声"), this);
  ckNoSound->setObjectName(QStringLiteral("ckNoSound"));
  ckNoSound->setGeometry(10, 6, 130, 22);
  ckAutoInc = new QCheckBox(QStringLiteral("拼错则陌生程度自动加一"), this);
  ckAutoInc->setObjectName(QStringLiteral("ckAutoInc"));
  ckAutoInc->setGeometry(145, 6, 220, 22);
  lbRounds = pronunciationLabel(this, "lbRounds", QString(), QRect(380, 6, 80, 22), false);
  pnTotal = pronunciationLabel(this, "pnTotal", QString(), QRect(465, 6, 110, 22), false);
  pnTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Panel3D4 = pronunciationLabel(this, "Panel3D4", QStringLiteral("词义："), QRect(10, 36, 60, 26), true);
  // Two lines for the meaning: the longest ones are read whole, wrapped (and
  // scrolled when even the smallest size needs more).
  piMean = drillBox(this, QStringLiteral("piMean"), QRect(72, 36, 400, 44), songti, kLightYellow);
  piMeanScroll = new MeaningScroll(piMean, kSmallestMeaningPixels);
  Panel3D5 = pronunciationLabel(this, "Panel3D5", QStringLiteral("音标："), QRect(10, 84, 60, 26), true);
  piPron = drillBox(this, QStringLiteral("piPron"), QRect(72, 84, 400, 26), drillFont(QString(), 12), kLightYellow);
  lb = pronunciationLabel(this, "lb", QStringLiteral("陌生程度"), QRect(490, 36, 80, 20), false);
  lb->setAlignment(Qt::AlignCenter);
  pnDegree = pronunciationLabel(this, "pnDegree", QString(), QRect(510, 58, 40, 34), true);
  pnDegree->setFont(drillFont(QString(), 16, true));

  Panel3D6 = pronunciationLabel(this, "Panel3D6", QStringLiteral("拼写："), QRect(10, 118, 60, 44), true);
  teWord = new QLineEdit(this);
  teWord->setObjectName(QStringLiteral("teWord"));
  teWord->setGeometry(72, 118, 300, 44);
  teWord->setFont(drillFont(QString(), 24));
  // The three faces share one rectangle, so only the face currently shown is seen.
  imgWhat = faceLabel(this, "imgWhat", Face::What, QRect(385, 120, 40, 40));
  imgGood = faceLabel(this, "imgGood", Face::Good, QRect(385, 120, 40, 40));
  imgBad = faceLabel(this, "imgBad", Face::Bad, QRect(385, 120, 40, 40));
  piContrast = drillBox(this, QStringLiteral("piContrast"), QRect(72, 168, 400, 50),
                        drillFont(QStringLiteral("Arial"), 15), palette().color(QPalette::Window));
  piContrast->hide();
  btReturn = returnLink(*this, QStringLiteral("结束听写"), QRect(480, 128, 90, 28));
  Label1 = pronunciationLabel(this, "Label1",
                   QStringLiteral("F2发音，F3显示/隐藏词义，F4显示/隐藏音标，上下光标键改变陌生程度"),
                   QRect(10, 224, 565, 20), false);

  makePauseTimer();

  piMean->onPaint = [this](QPainter& p) {
    // The meaning is drawn when there is no sound (it is then the question), when F3 has unhidden
    // it, or once the answer has been judged.
    if (NoSound == -1 || MeaningHidden == 0 || m_revealMeaning) piMeanScroll->drawMeaning(p);
  };
  piPron->onPaint = [this](QPainter& p) {
    if (PronHidden == 0) corvex::vcDispPronun(wordPosition(), p, 1, 2);
  };
  piContrast->onPaint = [this](QPainter& p) {
    // ContrastOn becomes -1 only after a wrong answer; the box then draws the typed text against
    // the word.
    if (ContrastOn == -1) DrawSpellingComparison(p, CurrentWord, TypedText);
  };
  piMean->onMouseDown = [this](int, int, int) { teWord->setFocus(); };
  piPron->onMouseDown = [this](int, int, int) { teWord->setFocus(); };
  connect(ckNoSound, &QCheckBox::clicked, this, [this] { ckNoSound_Click(); });
  connect(ckAutoInc, &QCheckBox::clicked, this, [this](bool on) {
    SaveUserSetting(QStringLiteral("ReviewSpellAutoInc"), on ? QStringLiteral("-1") : QStringLiteral("0"));
  });
}

void SpellForm::speakWord() {
  if (NoSound == -1 || CurrentWord.empty() || closing() || !readyToSpeak()) return;
  {
    SoundScope busy(*this);
    // m_voicePlaying is true only inside the SpeakWord call; previewKey uses it to hold an Enter
    // pressed while the word is heard.
    m_voicePlaying = true;
    SpeakWord(lexor::fromGbk(CurrentWord));
    m_voicePlaying = false;
  }
  // An Enter pressed while the word was heard is judged now, on the answer
  // as it stood then.
  if (!m_enterHeld || closing()) return;
  m_enterHeld = false;
  // The held text is put back and the box made writable again before answer reads it.
  teWord->setText(m_heldAnswer);
  teWord->setReadOnly(false);
  answer();
}

void SpellForm::NextDrillWord() {
  piContrast->hide();
  ContrastOn = 0;
  clearAnswerAndSearch();
}

void SpellForm::prepareWord() {
  corvex::vcGetEnglishWordFromBook(wordPosition(), CurrentWord);
  // Clearing m_revealMeaning hides the meaning again for the new word, unless no-sound or F3 keeps
  // it shown.
  m_revealMeaning = false;
  std::string meaning;
  corvex::vcGetExplainFromBook(wordPosition(), meaning);
  piMeanScroll->setMeaning(lexor::fromGbk(meaning));
  piPron->update();
  m_state = State::Asking;
  WordDegree = 0;
  // A word without a tag gets degree 0; a tagged word has its degree read and then written back
  // unchanged.
  if (std::int32_t* tag = wordTag()) {
    WordDegree = corvex::vcGetPriority(*tag);
    corvex::vcSetPriority(*tag, WordDegree);
  }
  pnDegree->setText(QString::number(WordDegree));
  speakWord();
}

void SpellForm::setDegree(int degree) {
  WordDegree = degree;
  pnDegree->setText(QString::number(WordDegree));
  if (std::int32_t* tag = wordTag()) corvex::vcSetPriority(*tag, WordDegree);
}

void SpellForm::answer() {
  const QString text = teWord->text();
  const std::string typed = lexor::toGbk(text);
  // A right answer needs a nonempty field that vcStrcmp finds equal to the word, after the field
  // is converted to GBK.
  const bool right = !text.isEmpty() && corvex::vcStrcmp(typed, CurrentWord) == 0;
  if (!right) {
    ContrastOn = -1;
    // An empty answer is kept as one space for the comparison drawing.
    TypedText = text.isEmpty() ? std::string(" ") : typed;
    teWord->clear();
    markWrong();
    if (ckAutoInc->isChecked() && WordDegree < 5) setDegree(WordDegree + 1);
    imgBad->show();
    m_state = State::AwaitNext;
    imgWhat->hide();
    piContrast->show();
    piContrast->update();
    m_revealMeaning = true;
    piMean->update();
    corvex::vcWrongSound();
    appendWrongWord(CurrentWord);
    return;
  }
  // After a right answer the meaning is shown, and then the base's pause after a right answer
  // follows.
  m_revealMeaning = true;
  piMean->update();
  pauseAfterRight();
}

void SpellForm::ckNoSound_Click() {
  // When checked, the meaning becomes the question. When unchecked, both boxes repaint under their
  // own hide flags and the word is spoken. The focus returns to the edit either way.
  if (ckNoSound->isChecked()) {
    NoSound = -1;
    piMean->update();
  } else {
    NoSound = 0;
    piMean->update();
    piPron->update();
    speakWord();
  }
  teWord->setFocus();
}

bool SpellForm::previewKey(QKeyEvent& e) {
  const int key = e.key();
  // Escape closes the form in every state, even while an Enter is held.
  if (key == Qt::Key_Escape) {
    reject();
    return true;
  }
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // A complete answer may come while the word is still heard: its Enter is
  // held (and nothing more typed) until the voice ends, then judged.
  if (m_enterHeld) return true;
  // For example, if the learner types "apple" and presses Enter while the word is still spoken,
  // the text is kept, the box becomes read-only, and the answer is judged when the speech ends.
  if (enter && m_voicePlaying && m_state == State::Asking) {
    m_enterHeld = true;
    m_heldAnswer = teWord->text();
    teWord->setReadOnly(true);
    return true;
  }
  // While the pause after a right answer runs, nothing answers or moves on.
  if (m_state == State::Pausing || soundBusy()) return enter || key == Qt::Key_Up || key == Qt::Key_Down ||
                                                       key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter after a wrong answer moves on to the next word; otherwise it judges the typed word.
      if (m_state == State::AwaitNext) NextDrillWord();
      else answer();
      return true;
    case Qt::Key_Up:
      if (WordDegree < 5) setDegree(WordDegree + 1);
      return true;
    case Qt::Key_Down:
      if (WordDegree > 0) setDegree(WordDegree - 1);
      return true;
    // F2 to F4 mean nothing to the text box: used up here, so that a key is
    // handled once even when it travels on to the window.
    case Qt::Key_F2:
      speakWord();
      return true;
    case Qt::Key_F3:
      // With no sound the meaning is always drawn, so F3 has nothing to toggle.
      if (NoSound == -1) return true;
      MeaningHidden = MeaningHidden == -1 ? 0 : -1;
      piMean->update();
      return true;
    case Qt::Key_F4:
      // Showing or hiding the pronunciation also speaks the word again.
      PronHidden = PronHidden == -1 ? 0 : -1;
      piPron->update();
      speakWord();
      return true;
    default: return false;
  }
}

void SpellForm::unload() {
  // NoSound -1 is stored as "1", and any other value as "0".
  Timer1->stop();
  SaveUserSetting(QStringLiteral("SpellNoSound"), NoSound == -1 ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace lexmain
