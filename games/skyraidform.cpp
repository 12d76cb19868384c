/*
 * Builds the falling-word game's window and drives a SkyRaid with it. The constructor lays out the
 * sky with its twelve row labels, the missile pictures, the control, progress and style panels,
 * the typing box and the four meaning boxes. It then opens the content's word library and creates
 * the game with callbacks that fetch a word's English or meaning through the panel's word order
 * and book index. Timer1 runs the fall at the game's FallInterval and TimerShot moves the missile
 * every 20 ms. Input reaches the game through the event filter, the meaning boxes and the speed
 * menu. After each step the sync methods copy the game's state into the widgets, touching only
 * what differs. handle stops both timers and shows the lose window or the score board when a step
 * reports an end.
 */
#include "games/skyraidform.h"

#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_text_draw.h"
#include "engine/vcapi/vc_text_get.h"
#include "games/boardgate.h"
#include "games/gamepictures.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "suitekit/boardform.h"
#include "suitekit/rangepanel.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace lexgame {
namespace {

// Twips over 15 give pixels throughout this window, so the sky's top of kSkyTop twips becomes 12
// pixels.
constexpr int kSkyX = 120, kSkyY = kSkyTop / 15, kSkyW = 659, kSkyH = 381;
const char* const kSpeedCaptions[] = {"很  慢", "慢  速", "普  通", "快  速", "很  快"};
const char kHelpKeys[] = "先输入单词后按回车，再用A、S、D、F 键选择正确的解释";
const char kHelpTyping[] = "输入单词后按回车";
const char kHelpMouse[] = "鼠标点中单词后，再用A、S、D、F 键选择正确的解释";

// Creates a named child widget that its Qt parent owns.
template <typename T>
T* make(QWidget* parent, const QString& name) {
  auto* w = new T(parent);
  w->setObjectName(name);
  return w;
}

// The sky: its background picture, drawn only where Qt asks for it.
class SkyWidget final : public QWidget {
 public:
  explicit SkyWidget(QWidget* parent) : QWidget(parent), m_picture(skyPicture(kSkyW, kSkyH)) {
    // The picture covers the whole sky, so Qt need not clear beneath it before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    // Only the damaged rectangle is copied, so a row label moving over the sky repaints just its
    // strip.
    p.drawPixmap(e->rect(), m_picture, e->rect());
  }

 private:
  QPixmap m_picture;
};

}  // namespace

LoseForm::LoseForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LoseForm"));
  setWindowTitle(QStringLiteral("游戏失败"));
  setFixedSize(264, 190);
  Image1 = make<QLabel>(this, QStringLiteral("Image1"));
  Image1->setGeometry(12, 12, 240, 120);
  Image1->setPixmap(losePicture());
  Command1 = make<QPushButton>(this, QStringLiteral("Command1"));
  Command1->setText(QStringLiteral("返  回"));
  Command1->setGeometry(82, 145, 100, 32);
  // As the default button, it is pressed by Enter and accepts the window.
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

MeaningBox::MeaningBox(int box, QWidget* parent) : QWidget(parent), m_box(box) {
  setObjectName(QStringLiteral("piMeaning(%1)").arg(box));
  QFont f(QStringLiteral("SimSun"));
  f.setPointSize(12);
  setFont(f);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void MeaningBox::paintEvent(QPaintEvent*) {
  // A box with position -1 shows only its filled background; otherwise the meaning at that library
  // position is drawn.
  if (position < 0) return;
  QPainter p(this);
  p.setPen(Qt::black);
  corvex::vcDispExplain(position, p, 1, 2);
}

void MeaningBox::mousePressEvent(QMouseEvent*) {
  // The box number is passed on; the window treats it as the matching letter key.
  if (onClick) onClick(m_box);
}

SkyRaidForm::SkyRaidForm(lexkit::RangePanelModel& panel, QWidget* parent) : QDialog(parent), m_panel(panel) {
  setObjectName(QStringLiteral("SkyRaidForm"));
  setWindowTitle(QStringLiteral("澄心记 2003"));
  setFixedSize(790, 526);

  piSky = new SkyWidget(this);
  piSky->setObjectName(QStringLiteral("piSky"));
  piSky->setGeometry(kSkyX, kSkyY, kSkyW, kSkyH);
  QFont rowFont(QStringLiteral("Arial"));
  rowFont.setPointSize(12);
  rowFont.setBold(true);
  for (int r = 0; r < kSkyRows; ++r) {
    auto* l = make<QLabel>(piSky, QStringLiteral("lbWord(%1)").arg(r));
    l->setFont(rowFont);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // Rows 9 and 10, the last two above the ground, are red; the rest are green. Each label's top
    // is its row's top in twips over 15.
    l->setStyleSheet((r == 9 || r == 10) ? QStringLiteral("color: #ff0000") : QStringLiteral("color: #00ff00"));
    l->setGeometry(2, kRowTops[std::size_t(r)] / 15, 623, kRowHeight / 15);
    // The filter turns presses on a row label into pickRow calls.
    l->installEventFilter(this);
    lbWord[std::size_t(r)] = l;
  }
  piMissile = make<QLabel>(this, QStringLiteral("piMissile"));
  piMissile->setPixmap(launcherPicture());
  piMissile->resize(7, 23);
  piMissile->hide();
  imgBlackMissile = make<QLabel>(this, QStringLiteral("imgBlackMissile"));
  imgBlackMissile->setPixmap(missilePicture());
  imgBlackMissile->resize(7, 27);
  imgBlackMissile->hide();

  SSPanel5 = make<QGroupBox>(this, QStringLiteral("SSPanel5"));
  SSPanel5->setTitle(QStringLiteral("游戏控制"));
  SSPanel5->setGeometry(6, 8, 108, 164);
  auto button = [this](const char* name, const QString& text, int y) {
    auto* b = make<QPushButton>(SSPanel5, QLatin1String(name));
    b->setText(text);
    b->setGeometry(8, y, 92, 30);
    // Buttons take no focus, so keys keep going to the typing box and the filter.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
  };
  btBegin = button("btBegin", QStringLiteral("开始游戏"), 22);
  btSpeed = button("btSpeed", QStringLiteral("速度设定"), 56);
  btPause = button("btPause", QStringLiteral("暂 停"), 90);
  btReturn = button("btReturn", QStringLiteral("退出游戏"), 124);
  // Pause is enabled only while a game runs.
  btPause->setEnabled(false);

  SSPanel3 = make<QGroupBox>(this, QStringLiteral("SSPanel3"));
  SSPanel3->setTitle(QStringLiteral("游戏进度"));
  SSPanel3->setGeometry(6, 178, 108, 196);
  auto caption = [this](const char* name, const char* text, int y) {
    auto* l = make<QLabel>(SSPanel3, QLatin1String(name));
    l->setText(QString::fromUtf8(text));
    l->setGeometry(8, y, 44, 22);
  };
  auto counter = [this](const char* name, int y) {
    auto* l = make<QLabel>(SSPanel3, QLatin1String(name));
    l->setText(QStringLiteral("0"));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(52, y, 48, 22);
    return l;
  };
  auto bar = [this](const char* name, int y) {
    auto* b = make<QProgressBar>(SSPanel3, QLatin1String(name));
    b->setRange(0, 100);
    b->setTextVisible(false);
    b->setGeometry(8, y, 92, 16);
    return b;
  };
  caption("Label4", "总词数", 24);
  pnGoOutWords = counter("pnGoOutWords", 24);
  caption("Label5", "击落", 52);
  pnHit = counter("pnHit", 52);
  caption("Label2", "进度", 82);
  pnProcess = bar("pnProcess", 106);
  caption("Label1", "生命", 130);
  pnBlood = bar("pnBlood", 154);
  pnBlood->setValue(100);
  pnProcess->setValue(0);

  SSPanel1 = make<QGroupBox>(this, QStringLiteral("SSPanel1"));
  SSPanel1->setTitle(QStringLiteral("游戏方式"));
  SSPanel1->setGeometry(6, 380, 108, 138);
  opThinkMean = make<QRadioButton>(SSPanel1, QStringLiteral("opThinkMean"));
  opThinkMean->setText(QStringLiteral("词义回想"));
  opThinkMean->setGeometry(8, 22, 96, 22);
  opType = make<QRadioButton>(SSPanel1, QStringLiteral("opType"));
  opType->setText(QStringLiteral("打字练习"));
  opType->setGeometry(8, 48, 96, 22);
  opSpell = make<QRadioButton>(SSPanel1, QStringLiteral("opSpell"));
  opSpell->setText(QStringLiteral("拼写练习"));
  opSpell->setGeometry(8, 74, 96, 22);
  ckByMouse = make<QCheckBox>(SSPanel1, QStringLiteral("ckByMouse"));
  ckByMouse->setText(QStringLiteral("只用鼠标"));
  ckByMouse->setGeometry(8, 104, 96, 22);
  // The style controls take no focus, for the same reason as the buttons.
  for (QWidget* w : std::initializer_list<QWidget*>{opThinkMean, opType, opSpell, ckByMouse})
    w->setFocusPolicy(Qt::NoFocus);

  lbSpell = make<QLabel>(this, QStringLiteral("lbSpell"));
  lbSpell->setText(QStringLiteral("在此拼写单词："));
  lbSpell->setGeometry(kSkyX, 406, 110, 24);
  teWord = make<QLineEdit>(this, QStringLiteral("teWord"));
  QFont typing(QStringLiteral("Arial"));
  typing.setPointSizeF(14.25);
  teWord->setFont(typing);
  teWord->setGeometry(kSkyX, 432, 300, 34);
  teWord->installEventFilter(this);
  // Both the text box and the window are filtered, so Enter, Escape and choice keys are caught
  // wherever the focus is.
  installEventFilter(this);

  frmHitWord = make<QGroupBox>(this, QStringLiteral("frmHitWord"));
  frmHitWord->setGeometry(430, 398, 350, 104);
  const char* letters[] = {"A.", "S.", "D.", "F."};
  const QPoint at[] = {{4, 22}, {4, 62}, {176, 22}, {176, 62}};
  for (int b = 0; b < 4; ++b) {
    auto* l = make<QLabel>(frmHitWord, QStringLiteral("lbChoice(%1)").arg(b));
    l->setText(QLatin1String(letters[b]));
    l->setGeometry(at[b].x(), at[b].y() + 8, 18, 20);
    auto* box = new MeaningBox(b, frmHitWord);
    box->setGeometry(at[b].x() + 18, at[b].y(), 148, 36);
    // A click on a box acts as pressing its letter: the same syncs run, the window goes idle if
    // that was the last word, and the shot timer starts if a missile was fired.
    box->onClick = [this](int i) {
      static constexpr char kKeys[] = {'A', 'S', 'D', 'F'};
      SkyRaid::Outcome o;
      if (m_game && m_game->keyPress(kKeys[i], o)) {
        syncChoice();
        syncRows();
        syncMissile();
        syncCounters();
        if (!m_game->running) syncIdle();
        if (m_game->missileFlying && !TimerShot->isActive()) TimerShot->start();
      }
    };
    piMeaning[std::size_t(b)] = box;
  }
  frmHitWord->hide();

  lbHelp = make<QLabel>(this, QStringLiteral("lbHelp"));
  lbHelp->setGeometry(kSkyX, 504, 660, 20);

  muGame = new QMenu(QStringLiteral("速度控制"), this);
  muGame->setObjectName(QStringLiteral("muGame"));
  for (int i = 0; i < 5; ++i) {
    QAction* a = muGame->addAction(QString::fromUtf8(kSpeedCaptions[i]));
    a->setObjectName(QStringLiteral("muSpeed(%1)").arg(i));
    a->setCheckable(true);
    // Speed changes are ignored during a game; the menu is disabled then as well.
    connect(a, &QAction::triggered, this, [this, i] { SetSpeed(i); });
    muSpeed[std::size_t(i)] = a;
  }

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  TimerShot = new QTimer(this);
  TimerShot->setObjectName(QStringLiteral("TimerShot"));
  // 20 ms per shot tick, at 400 twips per tick.
  TimerShot->setInterval(20);
  connect(Timer1, &QTimer::timeout, this, &SkyRaidForm::Timer1_Timer);
  connect(TimerShot, &QTimer::timeout, this, &SkyRaidForm::TimerShot_Timer);
  connect(btBegin, &QPushButton::clicked, this, &SkyRaidForm::btBegin_Click);
  connect(btPause, &QPushButton::clicked, this, &SkyRaidForm::btPause_Click);
  connect(btReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(btSpeed, &QPushButton::clicked, this, [this] { muGame->popup(btSpeed->mapToGlobal(QPoint(0, btSpeed->height()))); });
  for (QRadioButton* o : {opThinkMean, opType, opSpell})
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      // toggled fires for the button turned off as well as the one turned on; only the one turned
      // on re-reads the style.
      if (on) chooseStyle();
    });
  connect(ckByMouse, &QCheckBox::toggled, this, [this] { chooseStyle(); });

  // The board comes up from inside a tick while the player may still be
  // typing: it takes no key that was typed before it was on the screen.
  boardKeys = new BoardKeyFilter(this);
  // Both end windows run modally through the dialogs service. The key filter is armed on each
  // window before it opens and disarmed after it closes.
  showBoard = [this](int score) {
    lexkit::BoardForm board(score, this);
    boardKeys->arm(&board);
    lexor::dialogs().exec(board);
    boardKeys->disarm();
  };
  showLose = [this] {
    LoseForm lose(this);
    boardKeys->arm(&lose);
    lexor::dialogs().exec(lose);
    boardKeys->disarm();
  };

  // The words are read from the content's library for as long as the window is open.
  if (corvex::vcOpenBookLib(lexor::toGbk(panel.CurBookFile)) == -1) {
    // Without the library, m_game stays null and m_loaded false, so every handler that checks
    // m_game does nothing.
    lexor::messages().show(QStringLiteral("词库文件打开错误."));
    return;
  }
  m_libraryOpen = true;
  m_loaded = true;
  // Each callback maps a word's place to its library position and reads the text; a place with no
  // position gives an empty string.
  const auto text = [this](bool english) {
    return [this, english](int place) {
      std::string s;
      const std::int32_t position = positionOf(place);
      if (position < 0) return s;
      if (english)
        corvex::vcGetGameEnglishWord(position, s);
      else
        corvex::vcGetGameWordMean(position, s);
      return s;
    };
  };
  m_game = std::make_unique<SkyRaid>(panel.StudyWordCount, text(true), text(false));
  opThinkMean->setChecked(true);
  chooseStyle();
  SetSpeed(2);
  // The typing box and its label appear only when a game starts in a style that types.
  teWord->hide();
  lbSpell->hide();
}

SkyRaidForm::~SkyRaidForm() {
  Timer1->stop();
  TimerShot->stop();
  // The library is closed only if the constructor opened it.
  if (m_libraryOpen) corvex::vcCloseBookLib();
}

std::int32_t SkyRaidForm::positionOf(int place) const {
  // The place indexes StudyWords, whose value indexes BookIndex; any index out of range gives -1,
  // which callers treat as no word.
  if (place < 0 || place >= m_panel.StudyWordCount || place >= int(m_panel.StudyWords.size())) return -1;
  const int word = m_panel.StudyWords[std::size_t(place)];
  if (word < 0 || word >= int(m_panel.BookIndex.size())) return -1;
  return m_panel.BookIndex[std::size_t(word)];
}

void SkyRaidForm::chooseStyle() {
  if (!m_game || m_game->running) return;
  const RaidStyle style = opType->isChecked()    ? RaidStyle::Typing
                          : opSpell->isChecked() ? RaidStyle::Spelling
                                                 : RaidStyle::ThinkMeaning;
  // setByMouse runs after setStyle, since it accepts the mouse mode only for the meaning style.
  // The mouse box and the help line then follow the style and mouse mode.
  m_game->setStyle(style);
  m_game->setByMouse(ckByMouse->isChecked());
  ckByMouse->setVisible(style == RaidStyle::ThinkMeaning);
  if (style != RaidStyle::ThinkMeaning)
    lbHelp->setText(QString::fromUtf8(kHelpTyping));
  else
    lbHelp->setText(QString::fromUtf8(ckByMouse->isChecked() ? kHelpMouse : kHelpKeys));
}

void SkyRaidForm::SetSpeed(int item) {
  if (!m_game || m_game->running) return;
  m_game->SetSpeed(item);
  // The check marks follow the game's clamped item, so an out-of-range item checks item 0 or 4.
  for (int i = 0; i < 5; ++i) muSpeed[std::size_t(i)]->setChecked(i == m_game->speedItem());
}

void SkyRaidForm::EnableGameStyle(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{opThinkMean, opType, opSpell, ckByMouse}) w->setEnabled(on);
}

void SkyRaidForm::btBegin_Click() {
  if (!m_game) return;
  if (m_game->running) {
    // The same button stops a running game: the words are reshuffled, the fall stops and the
    // window returns to idle.
    m_game->stop(m_panel.StudyWords);
    Timer1->stop();
    syncIdle();
    return;
  }
  EnableGameStyle(false);
  const bool thinking = m_game->style() == RaidStyle::ThinkMeaning;
  frmHitWord->setVisible(thinking);
  frmHitWord->setTitle(QString());
  // The typing box is used in every style except the mouse-only meaning mode.
  const bool typing = !(thinking && m_game->byMouse());
  teWord->setVisible(typing);
  lbSpell->setVisible(typing);
  muGame->setEnabled(false);
  ckByMouse->hide();
  m_game->start();
  // start has grounded any missile, so a shot timer left running from the last game is stopped.
  TimerShot->stop();
  btPause->setEnabled(true);
  btPause->setText(QStringLiteral("暂 停"));
  btSpeed->setEnabled(false);
  btBegin->setText(QStringLiteral("停 止"));
  // The interval is read at each start, so a speed chosen while idle applies to the next game.
  Timer1->setInterval(m_game->FallInterval);
  syncRows();
  syncMissile();
  syncCounters();
  syncChoice();
  if (typing) teWord->setFocus();
  Timer1->start();
  // The first tick runs at once, so a word is released without waiting a whole interval.
  Timer1_Timer();
}

void SkyRaidForm::btPause_Click() {
  if (!m_game || !m_game->running) return;
  m_game->togglePause();
  if (m_game->paused) {
    btPause->setText(QStringLiteral("继 续"));
    teWord->hide();
    lbSpell->hide();
    // Only the fall timer stops; TimerShot keeps running, so a missile in flight still lands while
    // paused.
    Timer1->stop();
    return;
  }
  btPause->setText(QStringLiteral("暂 停"));
  if (!(m_game->style() == RaidStyle::ThinkMeaning && m_game->byMouse())) {
    teWord->show();
    lbSpell->show();
    teWord->setFocus();
  }
  Timer1->start();
}

void SkyRaidForm::handle(SkyRaid::Outcome outcome) {
  if (outcome == SkyRaid::Outcome::None) return;
  // Nothing may move while the board or the lose window is up.
  Timer1->stop();
  TimerShot->stop();
  syncRows();
  syncMissile();
  syncCounters();
  syncChoice();
  if (outcome == SkyRaid::Outcome::Lost) {
    ++losesShown;
    showLose();
  } else {
    ++boardsShown;
    showBoard(m_game->ExerciseScore);
  }
  // The game has already ended through EndRaid; the window now returns to idle.
  syncIdle();
}

void SkyRaidForm::Timer1_Timer() {
  if (!m_game) return;
  const SkyRaid::Outcome o = m_game->tick();
  syncRows();
  syncCounters();
  syncChoice();
  // The missile is redrawn only while one is flying.
  if (m_game->missileFlying) syncMissile();
  handle(o);
}

void SkyRaidForm::TimerShot_Timer() {
  if (!m_game) return;
  const SkyRaid::Outcome o = m_game->shotTick();
  syncMissile();
  // When the missile lands, its row has been emptied, so the rows are redrawn and the shot timer
  // stops.
  if (!m_game->missileFlying) {
    TimerShot->stop();
    syncRows();
  }
  handle(o);
}

void SkyRaidForm::typed() {
  // The text goes to the game in code page 936 for its comparisons. The box is cleared after every
  // Enter, whether or not a word matched.
  const std::string text = lexor::toGbk(teWord->text());
  const bool wasRunning = m_game->running;
  m_game->typeWord(text);
  teWord->clear();
  syncRows();
  syncCounters();
  syncChoice();
  if (m_game->missileFlying && !TimerShot->isActive()) TimerShot->start();
  syncMissile();
  // A hit on the last word ends running inside typeWord. The fall stops and the window goes idle
  // here, while the board still comes from the missile's landing in TimerShot_Timer.
  if (wasRunning && !m_game->running) {
    Timer1->stop();
    syncIdle();
  }
}

void SkyRaidForm::pickRow(int row, int xPixels) {
  // Label pixels are multiplied by 15 into twips for the game's hit test.
  if (!m_game || !m_game->pickRow(row, xPixels * 15)) return;
  syncRows();
  syncChoice();
}

bool SkyRaidForm::eventFilter(QObject* watched, QEvent* event) {
  if (m_game && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    SkyRaid::Outcome o;
    if (m_game->AwaitingChoice == 1) {
      // While a word waits for its meaning every key is taken from the text box.
      const char c = text.isEmpty() ? '\0' : char(text.at(0).toLatin1());
      // The first character of the key's text goes to keyPress, or '\0' for keys without text, so
      // even those are swallowed.
      m_game->keyPress(c, o);
      syncRows();
      syncChoice();
      syncCounters();
      if (m_game->missileFlying && !TimerShot->isActive()) TimerShot->start();
      if (!m_game->running) {
        Timer1->stop();
        syncIdle();
      }
      return true;
    }
    // Enter in the text box submits the typed word; elsewhere it falls through.
    if (watched == teWord && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      typed();
      return true;
    }
    // The window closes through its own button only.
    if (key->key() == Qt::Key_Escape) return true;
  }
  if (m_game && event->type() == QEvent::MouseButtonPress) {
    for (int r = 0; r < kSkyRows; ++r)
      if (watched == lbWord[std::size_t(r)]) {
        pickRow(r, static_cast<QMouseEvent*>(event)->position().toPoint().x());
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

void SkyRaidForm::syncRows() {
  for (int r = 0; r < kSkyRows; ++r) {
    const SkyRaid::Row& row = m_game->rows[std::size_t(r)];
    QLabel* l = lbWord[std::size_t(r)];
    const QString caption = lexor::fromGbk(row.caption);
    // Text is set only when the caption changed, as tracked in m_shownCaption, so unchanged rows
    // are not repainted each tick.
    if (caption != m_shownCaption[std::size_t(r)]) {
      m_shownCaption[std::size_t(r)] = caption;
      l->setText(caption);
    }
    // x is 2 pixels plus the row's left in twips over 15: a left of 3000 gives 202.
    const int x = 2 + row.left / 15;
    if (l->x() != x) l->move(x, l->y());
  }
}

void SkyRaidForm::syncMissile() {
  if (!m_game->missileFlying) {
    piMissile->hide();
    imgBlackMissile->hide();
    return;
  }
  const int x = kSkyX + m_game->missileLeft / 15;
  // Before the first shot tick the launcher picture stands at the base. After it, the missile
  // picture is shown at missileTop over 15, moved and raised only when needed.
  if (m_game->ShotStarted == 0) {
    piMissile->move(x, kMissileBase / 15);
    piMissile->show();
    piMissile->raise();
    imgBlackMissile->hide();
    return;
  }
  piMissile->hide();
  const QPoint at(x, m_game->missileTop / 15);
  if (imgBlackMissile->pos() != at) imgBlackMissile->move(at);
  if (!imgBlackMissile->isVisible()) {
    imgBlackMissile->show();
    imgBlackMissile->raise();
  }
}

void SkyRaidForm::syncCounters() {
  const QString released = QString::number(m_game->ReleasedCount);
  // Each counter and bar is set only when its value differs.
  if (pnGoOutWords->text() != released) pnGoOutWords->setText(released);
  const QString hits = QString::number(m_game->HitCount);
  if (pnHit->text() != hits) pnHit->setText(hits);
  if (pnProcess->value() != m_game->progress()) pnProcess->setValue(m_game->progress());
  if (pnBlood->value() != m_game->lifeBar) pnBlood->setValue(m_game->lifeBar);
}

void SkyRaidForm::syncChoice() {
  const QString title = lexor::fromGbk(m_game->hitWordCaption);
  if (frmHitWord->title() != title) frmHitWord->setTitle(title);
  for (int b = 0; b < 4; ++b) {
    // The boxes show the choice words' library positions while meanings are dealt and -1
    // otherwise. Only boxes whose position changed repaint.
    const std::int32_t position = m_game->meaningsShown ? positionOf(m_game->ChoiceWords[std::size_t(b)]) : -1;
    MeaningBox* box = piMeaning[std::size_t(b)];
    if (box->position != position) {
      box->position = position;
      box->update();
    }
  }
}

void SkyRaidForm::syncIdle() {
  // Returns every control to its idle state and re-enables the style choice. The mouse box
  // reappears only for the meaning style.
  Timer1->stop();
  teWord->clear();
  teWord->hide();
  lbSpell->hide();
  btBegin->setText(QStringLiteral("开始游戏"));
  btPause->setText(QStringLiteral("暂 停"));
  btPause->setEnabled(false);
  btSpeed->setEnabled(true);
  muGame->setEnabled(true);
  EnableGameStyle(true);
  frmHitWord->hide();
  ckByMouse->setVisible(m_game->style() == RaidStyle::ThinkMeaning);
  syncChoice();
}

}  // namespace lexgame
