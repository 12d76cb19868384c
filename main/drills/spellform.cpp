#include "main/drills/spellform.h"

#include "engine/vcapi/vcapi.h"
#include "main/drills/drillpictures.h"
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

const QColor kLightYellow(255, 255, 224);

QLabel* caption(QWidget* parent, const char* name, const QString& text, QRect r, bool panel) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(r);
  if (panel) {
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
  }
  return l;
}

QLabel* picture(QWidget* parent, const char* name, Face face, QRect r) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(r);
  l->setPixmap(facePicture(face));
  l->hide();
  return l;
}

PagePicture* box(QWidget* parent, const char* name, QRect r, const QFont& font, const QColor& back) {
  auto* p = new PagePicture(parent, QLatin1String(name));
  p->setGeometry(r);
  p->setFont(font);
  QPalette pal = p->palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::WindowText, Qt::black);
  p->setPalette(pal);
  return p;
}

QFont makeFont(const QString& family, int points, bool bold = false) {
  QFont f;  // the application font unless a family is named
  if (!family.isEmpty()) f.setFamilies({family, f.family()});
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

}  // namespace

SpellForm::SpellForm(QWidget* parent) : ScoredDrill(parent) {
  build();
  LexorGlobals& g = globals();
  SetProductCaption(*this);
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
  MeaningHidden = -1;
  PronHidden = -1;
  previewKeys();
  NextDrillWord();
}

void SpellForm::build() {
  setObjectName(QStringLiteral("SpellForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(585, 230);
  const QFont songti = makeFont(QString(), 12);

  ckNoSound = new QCheckBox(QStringLiteral("单词不发声"), this);
  ckNoSound->setObjectName(QStringLiteral("ckNoSound"));
  ckNoSound->setGeometry(10, 6, 130, 22);
  ckAutoInc = new QCheckBox(QStringLiteral("拼错则陌生程度自动加一"), this);
  ckAutoInc->setObjectName(QStringLiteral("ckAutoInc"));
  ckAutoInc->setGeometry(145, 6, 220, 22);
  lbRounds = caption(this, "lbRounds", QString(), QRect(380, 6, 80, 22), false);
  pnTotal = caption(this, "pnTotal", QString(), QRect(465, 6, 110, 22), false);
  pnTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Panel3D4 = caption(this, "Panel3D4", QStringLiteral("词义："), QRect(10, 36, 60, 26), true);
  piMean = box(this, "piMean", QRect(72, 36, 400, 26), songti, kLightYellow);
  Panel3D5 = caption(this, "Panel3D5", QStringLiteral("音标："), QRect(10, 66, 60, 26), true);
  piPron = box(this, "piPron", QRect(72, 66, 400, 26), makeFont(QString(), 12), kLightYellow);
  lb = caption(this, "lb", QStringLiteral("陌生程度"), QRect(490, 36, 80, 20), false);
  lb->setAlignment(Qt::AlignCenter);
  pnDegree = caption(this, "pnDegree", QString(), QRect(510, 58, 40, 34), true);
  pnDegree->setFont(makeFont(QString(), 16, true));

  Panel3D6 = caption(this, "Panel3D6", QStringLiteral("拼写："), QRect(10, 100, 60, 44), true);
  teWord = new QLineEdit(this);
  teWord->setObjectName(QStringLiteral("teWord"));
  teWord->setGeometry(72, 100, 300, 44);
  teWord->setFont(makeFont(QString(), 24));
  imgWhat = picture(this, "imgWhat", Face::What, QRect(385, 102, 40, 40));
  imgGood = picture(this, "imgGood", Face::Good, QRect(385, 102, 40, 40));
  imgBad = picture(this, "imgBad", Face::Bad, QRect(385, 102, 40, 40));
  piContrast = box(this, "piContrast", QRect(72, 150, 400, 50), makeFont(QStringLiteral("Arial"), 15),
                   palette().color(QPalette::Window));
  piContrast->hide();
  btReturn = new PagePanel(this, QStringLiteral("btReturn"));
  btReturn->setText(QStringLiteral("结束听写"));
  btReturn->setGeometry(480, 110, 90, 28);
  LinkHighlightOff(*btReturn);
  Label1 = caption(this, "Label1",
                   QStringLiteral("F2发音，F3显示/隐藏词义，F4显示/隐藏音标，上下光标键改变陌生程度"),
                   QRect(10, 206, 565, 20), false);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(300);

  piMean->onPaint = [this](QPainter& p) {
    if (NoSound == -1 || MeaningHidden == 0 || m_revealMeaning) corvex::vcDispExplain(wordPosition(), p, 1, 2);
  };
  piPron->onPaint = [this](QPainter& p) {
    if (PronHidden == 0) corvex::vcDispPronun(wordPosition(), p, 1, 2);
  };
  piContrast->onPaint = [this](QPainter& p) {
    if (ContrastOn == -1) corvex::vcContrast(p, CurrentWord, TypedText);
  };
  piMean->onMouseDown = [this](int, int, int) { teWord->setFocus(); };
  piPron->onMouseDown = [this](int, int, int) { teWord->setFocus(); };
  connect(ckNoSound, &QCheckBox::clicked, this, [this] { ckNoSound_Click(); });
  connect(ckAutoInc, &QCheckBox::clicked, this, [this](bool on) {
    SaveUserSetting(QStringLiteral("ReviewSpellAutoInc"), on ? QStringLiteral("-1") : QStringLiteral("0"));
  });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  btReturn->onClick = [this] { reject(); };
  btReturn->onHover = [this](bool in) {
    if (in) LinkHighlightOn(*btReturn);
    else LinkHighlightOff(*btReturn);
  };
}

void SpellForm::showEvent(QShowEvent* e) {
  ScoredDrill::showEvent(e);
  teWord->setFocus();
  if (m_speakOnShow) {
    m_speakOnShow = false;
    QTimer::singleShot(0, this, [this] { speakWord(); });
  }
}

void SpellForm::speakWord() {
  if (NoSound == -1 || CurrentWord.empty() || closing()) return;
  if (!isVisible()) {
    m_speakOnShow = true;  // the first word is heard once the window is there
    return;
  }
  SoundScope busy(*this);
  SpeakWord(lexor::fromGbk(CurrentWord));
}

void SpellForm::NextDrillWord() {
  piContrast->hide();
  ContrastOn = 0;
  teWord->clear();
  imgGood->hide();
  imgBad->hide();
  imgWhat->show();
  searchNextWord();
}

void SpellForm::prepareWord() {
  corvex::vcGetEnglishWordFromBook(wordPosition(), CurrentWord);
  m_revealMeaning = false;
  piMean->update();
  piPron->update();
  m_state = State::Asking;
  WordDegree = 0;
  if (std::int32_t* tag = wordTag()) {
    WordDegree = corvex::vcGetPriority(*tag);
    corvex::vcSetPriority(*tag, WordDegree);
  }
  pnDegree->setText(QString::number(WordDegree));
  speakWord();
}

void SpellForm::showWordsLeft(int words) {
  pnTotal->setText(QStringLiteral("还有 ") + signedNumber(words) + QStringLiteral(" 词"));
}

void SpellForm::setDegree(int degree) {
  WordDegree = degree;
  pnDegree->setText(QString::number(WordDegree));
  if (std::int32_t* tag = wordTag()) corvex::vcSetPriority(*tag, WordDegree);
}

void SpellForm::answer() {
  const QString text = teWord->text();
  const std::string typed = lexor::toGbk(text);
  const bool right = !text.isEmpty() && corvex::vcStrcmp(typed, CurrentWord) == 0;
  if (!right) {
    ContrastOn = -1;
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
  markRight();
  imgWhat->hide();
  imgGood->show();
  PauseTicks = 0;
  m_state = State::Pausing;
  Timer1->start();
  m_revealMeaning = true;
  piMean->update();
  {
    SoundScope busy(*this);
    corvex::vcRightSound();
  }
  continueAfterPause();  // the timer may have run out while the sound played
}

void SpellForm::Timer1_Timer() {
  ++PauseTicks;
  if (PauseTicks >= 3) Timer1->stop();
  continueAfterPause();
}

void SpellForm::continueAfterPause() {
  if (m_state != State::Pausing || PauseTicks < 3 || soundBusy() || closing()) return;
  imgWhat->show();
  imgGood->hide();
  NextDrillWord();
}

void SpellForm::finishPause() {
  if (m_state != State::Pausing) return;
  Timer1->stop();
  PauseTicks = 3;
  continueAfterPause();
}

void SpellForm::ckNoSound_Click() {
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
  if (key == Qt::Key_Escape) {
    reject();
    return true;
  }
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // While the pause runs or a sound plays, nothing answers or moves on.
  if (m_state == State::Pausing || soundBusy()) return enter || key == Qt::Key_Up || key == Qt::Key_Down ||
                                                       key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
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
      if (NoSound == -1) return true;
      MeaningHidden = MeaningHidden == -1 ? 0 : -1;
      piMean->update();
      return true;
    case Qt::Key_F4:
      PronHidden = PronHidden == -1 ? 0 : -1;
      piPron->update();
      speakWord();
      return true;
    default: return false;
  }
}

void SpellForm::unload() {
  Timer1->stop();
  SaveUserSetting(QStringLiteral("SpellNoSound"), NoSound == -1 ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace lexmain
