/*
 * Runs the missile quiz window: it builds the fixed layout, loads the listening and sound choices,
 * and moves each word through the states Delay, Asking, Flying, then HitPause or AwaitNext.
 * NextDrillWord resets the planes and starts the 100 ms delay. afterDelay then asks the drill base
 * for the next word, which reaches prepareWord to choose the four meanings and speak the word.
 * fire scores a shot at once, and the 20 ms timer moves the missile until arrive shows the hit or
 * the miss. Keys pass through previewKey and mouse events through the picture and eventFilter, and
 * inputIgnored blocks both while a timer state or a sound runs.
 */
#include "main/drills/shootform.h"

#include "engine/vcapi/vcapi.h"
#include "main/drills/drillwidgets.h"
#include "main/learning/pageformwidgets.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace lexmain {
namespace {

// Planes, their missiles and the meaning boxes lie on one diagonal, each row 24 to 26 pixels right
// of and 20 to 22 pixels below the one before. A missile starts 8 pixels left of and 28 pixels
// below its plane, and every meaning box ends near x 531.
constexpr std::array<QPoint, 4> kPlanes{QPoint(174, 18), QPoint(198, 38), QPoint(224, 60), QPoint(248, 82)};
constexpr std::array<QPoint, 4> kMissiles{QPoint(166, 46), QPoint(190, 66), QPoint(216, 88), QPoint(240, 108)};
constexpr std::array<QRect, 4> kMeanings{QRect(220, 14, 311, 21), QRect(244, 34, 287, 21), QRect(272, 54, 261, 21),
                                         QRect(288, 74, 245, 21)};

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect r) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(r);
  return l;
}

QLabel* panel(QWidget* parent, const char* name, QRect r) {
  QLabel* l = label(parent, QLatin1String(name), QString(), r);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

int settingNumber(const char* key, const char* def) {
  const double v = GetUserSetting(QLatin1String(key), QLatin1String(def)).trimmed().toDouble();
  return int(std::nearbyint(v));
}

// Keys that only change other keys; in AwaitNext they are let through, so pressing Shift alone
// does not move on to the next word.
bool isModifier(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

}  // namespace

ShootForm::ShootForm(QWidget* parent) : ScoredDrill(parent) {
  build();
  LexorGlobals& g = globals();
  SetProductCaption(*this);
  if (g.AudioReady == 0) ckHideword->setEnabled(false);
  SelectedPlane = 0;
  HideWord = NoSound = ShowWordOnce = 0;
  startScoredDrill(lbRounds);
  // Loading stays -1 while the saved settings are applied, so the checkbox handlers neither take
  // the focus nor speak a word before the form is shown.
  Loading = -1;
  HideWord = settingNumber("ShootHideWord", "1");
  NoSound = settingNumber("ShootNoSound", "0");
  if (g.AudioReady != 0) {
    const bool hide = HideWord != 0, quiet = NoSound != 0;
    // setChecked emits no clicked signal, so the handler is called here by hand, and only when the
    // box changes. The handlers clear each other's box: with both settings saved as 1, ckHideword
    // is already checked from build, then ckNoSound_Click unchecks it and sets HideWord to 0, so
    // no-sound wins.
    if (ckHideword->isChecked() != hide) {
      ckHideword->setChecked(hide);
      ckHideword_Click();
    }
    if (ckNoSound->isChecked() != quiet) {
      ckNoSound->setChecked(quiet);
      ckNoSound_Click();
    }
  } else {
    // Nothing can be heard: the word is shown.
    HideWord = 0;
    // unload saves nothing when AudioReady is 0, so these forced values never replace the stored
    // choices.
    NoSound = 1;
    ckHideword->setChecked(false);
    ckNoSound->setChecked(true);
    ckHideword->setEnabled(false);
    ckNoSound->setEnabled(false);
  }
  Loading = 0;
  CenterForm(*this);
  previewKeys();
  // NextDrillWord only starts the 100 ms delay; the first word is fetched and spoken from that
  // timer once the event loop runs, after Loading is back to 0.
  NextDrillWord();
}

void ShootForm::build() {
  setObjectName(QStringLiteral("ShootForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(586, 421);

  ckHideword = new QCheckBox(QStringLiteral("听力训练"), this);
  ckHideword->setObjectName(QStringLiteral("ckHideword"));
  ckHideword->setGeometry(14, 6, 86, 22);
  // Starts checked, matching the "1" default that the constructor reads for ShootHideWord.
  ckHideword->setChecked(true);
  ckNoSound = new QCheckBox(QStringLiteral("词不发声"), this);
  ckNoSound->setObjectName(QStringLiteral("ckNoSound"));
  ckNoSound->setGeometry(102, 6, 92, 22);
  ckEffectSound = new QCheckBox(QStringLiteral("关闭音效"), this);
  ckEffectSound->setObjectName(QStringLiteral("ckEffectSound"));
  ckEffectSound->setGeometry(196, 6, 84, 22);
  ckAutoInc = new QCheckBox(QStringLiteral("做错的词陌生程度自动加 1"), this);
  ckAutoInc->setObjectName(QStringLiteral("ckAutoInc"));
  ckAutoInc->setGeometry(282, 6, 290, 22);

  Picture1 = drillBox(this, QStringLiteral("Picture1"), QRect(14, 34, 559, 297), drillFont(QString(), 9), Qt::black, Qt::white);
  Image1 = label(Picture1, QStringLiteral("Image1"), QString(), QRect(8, 8, 150, 34));
  Image1->setPixmap(bannerPicture(QStringLiteral("导弹听力"), 150, 34));
  imgSatelite = label(Picture1, QStringLiteral("imgSatelite"), QString(), QRect(2, 188, 165, 84));
  imgSatelite->setPixmap(satellitePicture(false));
  for (int i = 0; i < 4; ++i) {
    const QString n = QStringLiteral("(%1)").arg(i);
    imgMissile[i] = label(Picture1, QStringLiteral("imgMissile") + n, QString(), QRect(kMissiles[i], QSize(32, 32)));
    imgMissile[i]->setPixmap(missilePicture());
    imgMissile[i]->hide();
    imgPlane[i] = label(Picture1, QStringLiteral("imgPlane") + n, QString(), QRect(kPlanes[i], QSize(32, 32)));
    imgPlane[i]->setPixmap(planePicture(false));
    piExplain[i] = drillBox(Picture1, QStringLiteral("piExplain") + n, kMeanings[i], drillFont(QString(), 12), Qt::black,
                            QColor(0, 255, 0));
    // Each box draws its meaning only while m_meaningShown allows it; arrive clears the flag for
    // the wrong planes after a miss, and prepareWord sets all four again.
    piExplain[i]->onPaint = [this, i](QPainter& p) {
      if (m_meaningShown[i]) corvex::vcDispExplain(m_planes.meaning[i], p, 0, 2);
    };
  }
  piWord = drillBox(Picture1, QStringLiteral("piWord"), QRect(174, 224, 321, 45), drillFont(QString(), 24), Qt::black,
                    QColor(255, 0, 0));
  piWord->onPaint = [this](QPainter& p) {
    // The word is drawn after a miss (ShotWrong -1), after F3 (ShowWordOnce -1), or whenever
    // listening mode is off; in listening mode it stays hidden until one of the first two happens.
    if (ShotWrong == -1 || ShowWordOnce == -1 || HideWord != 1) corvex::vcDrawStrInCtrl(p, CurrentWord, 0, 0);
  };
  // A press with button 1 anywhere on the picture fires at the plane already selected, or moves on
  // after a miss; presses in the waiting states are dropped by inputIgnored.
  Picture1->onMouseDown = [this](int button, int, int) {
    if (button != 1 || inputIgnored()) return;
    if (m_state == State::Asking) fire();
    else if (m_state == State::AwaitNext) NextDrillWord();
  };

  lbRounds = panel(this, "lbRounds", QRect(30, 340, 110, 24));
  pnTotal = panel(this, "pnTotal", QRect(154, 340, 110, 24));
  lbDegree = panel(this, "lbDegree", QRect(284, 340, 120, 24));
  btReturn = returnLink(*this, QStringLiteral("返 回"), QRect(502, 338, 70, 26));
  Label1 = label(this, QStringLiteral("Label1"),
                 QStringLiteral("    按上、下光标键将导弹移到代表正确答案的飞机上，按回车键发射。F2发声,单词不显示时F3看单词,"
                                "没打中后按上下光标键改变单词陌生程度，回车键下一词"),
                 QRect(14, 370, 559, 44));
  Label1->setWordWrap(true);
  QPalette grey = Label1->palette();
  grey.setColor(QPalette::WindowText, QColor(100, 100, 100));
  Label1->setPalette(grey);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  // The edit sits outside the visible area of the form; it only receives the focus that showEvent
  // and the checkbox handlers hand back, away from the checkboxes.
  Text1->setGeometry(-200, -200, 20, 20);

  TimerShoot = new QTimer(this);
  TimerShoot->setObjectName(QStringLiteral("TimerShoot"));
  // At 20 ms a tick and 10 pixels a step, the missile moves 500 pixels a second on each axis.
  TimerShoot->setInterval(20);
  TimerDelay = new QTimer(this);
  TimerDelay->setObjectName(QStringLiteral("TimerDelay"));
  TimerDelay->setInterval(100);
  TimerDelay->setSingleShot(true);
  TimerWait = new QTimer(this);
  TimerWait->setObjectName(QStringLiteral("TimerWait"));
  TimerWait->setInterval(1000);
  TimerWait->setSingleShot(true);
  connect(TimerShoot, &QTimer::timeout, this, [this] { flightTick(); });
  connect(TimerDelay, &QTimer::timeout, this, [this] { afterDelay(); });
  // The state check drops a timeout that comes after finishWait or another path has already moved
  // on.
  connect(TimerWait, &QTimer::timeout, this, [this] {
    if (m_state == State::HitPause && !closing()) NextDrillWord();
  });
  connect(ckHideword, &QCheckBox::clicked, this, [this] { ckHideword_Click(); });
  connect(ckNoSound, &QCheckBox::clicked, this, [this] { ckNoSound_Click(); });
  connect(ckEffectSound, &QCheckBox::clicked, this, [this] { Text1->setFocus(); });
  connect(ckAutoInc, &QCheckBox::clicked, this, [this] { Text1->setFocus(); });
}

void ShootForm::showEvent(QShowEvent* e) {
  ScoredDrill::showEvent(e);
  Text1->setFocus();
}

bool ShootForm::inputIgnored() const {
  return m_state == State::Delay || m_state == State::Flying || m_state == State::HitPause || soundBusy();
}

// The sound effect plays only while the "关闭音效" box is unchecked; the spoken word does not depend
// on this box.
void ShootForm::effect(void (*sound)()) {
  if (!ckEffectSound->isChecked()) sound();
}

void ShootForm::speakWord() {
  if (NoSound == 1 || CurrentWord.empty() || closing() || !readyToSpeak()) return;
  // The SoundScope is held for the whole SpeakWord call, and the GBK word is converted before it
  // is spoken.
  SoundScope busy(*this);
  SpeakWord(lexor::fromGbk(CurrentWord));
}

void ShootForm::NextDrillWord() {
  // Resets the form for a new question: the selection goes back to plane 0, the satellite shows
  // its whole picture, and every plane is shown again after a miss hid three of them. The word
  // itself waits for TimerDelay.
  SelectedPlane = 0;
  imgSatelite->setPixmap(satellitePicture(false));
  for (int i = 0; i < 4; ++i) {
    imgPlane[i]->setPixmap(planePicture(i == 0));
    imgPlane[i]->show();
  }
  m_state = State::Delay;
  TimerDelay->start();
}

void ShootForm::afterDelay() {
  // The state check drops a stale delay. When searchNextWord finds no word, nothing more happens
  // here: the state stays Delay and input stays ignored.
  if (m_state != State::Delay || closing()) return;
  if (!searchNextWord()) return;
  showDegree();
}

void ShootForm::prepareWord() {
  LexorGlobals& g = globals();
  const std::int32_t position = wordPosition();
  // The generator is seeded from the seconds field of the current time before the planes are
  // drawn.
  lexor::rng().seed(std::uint32_t(lexor::clock().now().time().second()));
  // The book slice holds BookWordCount entries, kept between 0 and the size of BookIndex. A count
  // of 500 with 300 entries gives 300 entries; a negative count gives an empty slice and three
  // planes without a meaning.
  m_planes = choosePlanes(
      position, std::span<const std::int32_t>(g.BookIndex.data(), std::size_t(std::max(0, std::min<int>(g.BookWordCount, int(g.BookIndex.size()))))),
      [](std::int32_t p) { return corvex::vcGetWordTypeFromBook(p); },
      [](std::uint32_t bound) { return lexor::rng().below(bound); });
  m_meaningShown.fill(true);
  for (PagePicture* p : piExplain) p->update();
  corvex::vcGetEnglishWordFromBook(position, CurrentWord);
  // Clearing ShotWrong and ShowWordOnce hides the word again when listening mode is on.
  ShotWrong = 0;
  ShowWordOnce = 0;
  m_state = State::Asking;
  piWord->update();
  speakWord();
}

void ShootForm::showWordsLeft(int words) { pnTotal->setText(QStringLiteral("还有") + signedNumber(words) + QStringLiteral("词")); }

void ShootForm::showDegree() {
  WordDegree = 0;
  // A word without a tag shows degree 0.
  if (std::int32_t* tag = wordTag()) WordDegree = corvex::vcGetPriority(*tag);
  lbDegree->setText(QStringLiteral("陌生程度 ") + signedNumber(WordDegree));
}

void ShootForm::setDegree(int degree) {
  WordDegree = degree;
  if (std::int32_t* tag = wordTag()) corvex::vcSetPriority(*tag, WordDegree);
  lbDegree->setText(QStringLiteral("陌生程度 ") + signedNumber(WordDegree));
}

void ShootForm::selectPlane(int plane) {
  effect(corvex::vcOrderSound);
  imgPlane[SelectedPlane]->setPixmap(planePicture(false));
  // Adding 4 before the modulo wraps both ways: from plane 0, Up gives -1 and lands on 3; from
  // plane 3, Down gives 4 and lands on 0.
  SelectedPlane = (plane + 4) % 4;
  imgPlane[SelectedPlane]->setPixmap(planePicture(true));
}

void ShootForm::fire() {
  m_state = State::Flying;
  QLabel* missile = imgMissile[SelectedPlane];
  // m_start keeps the missile's resting place so arrive can put it back for the next shot. The
  // target is computed in Picture1 coordinates, since Picture1 is the parent of both the missile
  // and the satellite.
  m_start = m_missile = missile->pos();
  missile->show();
  missile->raise();
  imgPlane[SelectedPlane]->setPixmap(planePicture(false));
  m_target = missileTarget(SelectedPlane, imgSatelite->geometry());
  TimerShoot->start();
  effect(corvex::vcFireSound);
  // The answer is scored as the missile leaves; arrive only shows the outcome. A miss adds the
  // word to the wrong list and, when ckAutoInc is checked, raises its degree up to 5.
  if (SelectedPlane == m_planes.rightPlane) {
    ShotWrong = 0;
    markRight();
    return;
  }
  ShotWrong = -1;
  appendWrongWord(CurrentWord);
  markWrong();
  if (ckAutoInc->isChecked() && WordDegree < 5) setDegree(WordDegree + 1);
}

void ShootForm::flightTick() {
  // A tick that comes after the flight has ended just stops the timer.
  if (m_state != State::Flying) {
    TimerShoot->stop();
    return;
  }
  if (missileStep(m_missile, m_target)) {
    imgMissile[SelectedPlane]->move(m_missile);
    return;
  }
  arrive();
}

void ShootForm::finishWait() {
  // Ends the current wait at once. For Flying, ticks run in a loop until arrive changes the state;
  // each tick moves the missile 10 pixels left and 10 down, so the loop ends.
  if (m_state == State::Delay) {
    TimerDelay->stop();
    afterDelay();
  } else if (m_state == State::Flying) {
    while (m_state == State::Flying) flightTick();
  } else if (m_state == State::HitPause) {
    TimerWait->stop();
    NextDrillWord();
  }
}

void ShootForm::arrive() {
  TimerShoot->stop();
  QLabel* missile = imgMissile[SelectedPlane];
  missile->hide();
  missile->move(m_start);
  // On a miss only the right plane and its meaning stay, the label rereads the degree, and the
  // word appears; the learner can then change the degree or move on in AwaitNext. A hit shows the
  // exploded satellite and waits 1 s in HitPause.
  if (ShotWrong == -1) {
    effect(corvex::vcMissSound);
    for (int i = 0; i < 4; ++i) {
      if (i == m_planes.rightPlane) continue;
      imgPlane[i]->hide();
      m_meaningShown[i] = false;
      piExplain[i]->update();
    }
    showDegree();
    m_state = State::AwaitNext;
    piWord->update();
    return;
  }
  imgSatelite->setPixmap(satellitePicture(true));
  m_state = State::HitPause;
  TimerWait->start();
  effect(corvex::vcExplodeSound);
}

void ShootForm::ckHideword_Click() {
  // The Loading check lets the constructor apply settings quietly. Hiding the word means it must
  // be heard, so this clears no-sound and speaks the word.
  HideWord = ckHideword->isChecked() ? 1 : 0;
  if (Loading == 0) Text1->setFocus();
  if (HideWord == 1) {
    if (ckNoSound->isChecked()) {
      ckNoSound->setChecked(false);
      NoSound = 0;
      if (Loading == 0) Text1->setFocus();
    }
    piWord->update();
    if (Loading == 0) speakWord();
  } else {
    piWord->update();
  }
}

void ShootForm::ckNoSound_Click() {
  // The reverse rule: silencing the word clears hiding so the word is shown, and turning the sound
  // back on speaks it.
  NoSound = ckNoSound->isChecked() ? 1 : 0;
  if (Loading == 0) Text1->setFocus();
  if (NoSound == 1) {
    if (ckHideword->isChecked()) {
      ckHideword->setChecked(false);
      HideWord = 0;
    }
    piWord->update();
  } else if (Loading == 0) {
    speakWord();
  }
}

bool ShootForm::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type t = e->type();
  // Hovering over a plane or its meaning box selects it while asking, and returns false so the
  // widget still gets the event. A left press selects that plane and fires at once, or moves on
  // after a miss. Every press on these widgets is consumed, including a right press and one made
  // while input is ignored.
  if (t == QEvent::Enter || t == QEvent::MouseButtonPress) {
    for (int i = 0; i < 4; ++i) {
      if (watched != imgPlane[i] && watched != piExplain[i]) continue;
      if (t == QEvent::Enter) {
        if (!inputIgnored() && m_state == State::Asking && i != SelectedPlane) selectPlane(i);
        return false;
      }
      if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return true;
      if (inputIgnored()) return true;
      if (m_state == State::Asking) {
        selectPlane(i);
        fire();
      } else if (m_state == State::AwaitNext) {
        NextDrillWord();
      }
      return true;
    }
  }
  return ScoredDrill::eventFilter(watched, e);
}

bool ShootForm::previewKey(QKeyEvent& e) {
  const int key = e.key();
  if (inputIgnored()) return true;  // nothing happens while a missile flies or a pause lasts
  // After a miss, Up and Down change the degree within 0 to 5, F2 repeats the word, and any other
  // key except a modifier goes to the next word.
  if (m_state == State::AwaitNext) {
    if (isModifier(key)) return false;
    if (key == Qt::Key_Up) {
      if (WordDegree < 5) setDegree(WordDegree + 1);
    } else if (key == Qt::Key_Down) {
      if (WordDegree > 0) setDegree(WordDegree - 1);
    } else if (key == Qt::Key_F2) {
      speakWord();
    } else {
      NextDrillWord();
    }
    return true;
  }
  // While asking, Left and Up select the previous plane and Right and Down the next one, with
  // selectPlane doing the wrap. F3 shows the word until prepareWord clears ShowWordOnce. Keys not
  // listed return false and travel on.
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: fire(); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Left:
    case Qt::Key_Up: selectPlane(SelectedPlane - 1); return true;
    case Qt::Key_Right:
    case Qt::Key_Down: selectPlane(SelectedPlane + 1); return true;
    case Qt::Key_F2: speakWord(); return true;
    case Qt::Key_F3:
      ShowWordOnce = -1;
      piWord->update();
      return true;
    default: return false;
  }
}

void ShootForm::unload() {
  // Stopping all three timers keeps any tick from running on a closing form. Settings are saved
  // only when audio is ready, so the values the constructor forced without audio (HideWord 0,
  // NoSound 1) never replace the stored choices.
  TimerShoot->stop();
  TimerDelay->stop();
  TimerWait->stop();
  if (globals().AudioReady == 0) return;
  SaveUserSetting(QStringLiteral("ShootHideWord"), HideWord == 1 ? QStringLiteral("1") : QStringLiteral("0"));
  SaveUserSetting(QStringLiteral("ShootNoSound"), NoSound == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace lexmain
