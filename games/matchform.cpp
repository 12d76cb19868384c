/*
 * Runs the card-matching game in a dialog. MatchGame holds the rules and the card state, while
 * this file lays out the widgets, paints the cards and drives two timers. A click goes through
 * MatchGame::click; a matched pair starts the 100 ms reveal timer, whose final tick hides both
 * cards and, after the last pair, checks the record. The 1 s game timer advances the game's
 * seconds and shows the clock time since the start. The book library opened in the constructor is
 * closed in the destructor, and the engine's uppercase and cut-meaning flags are set here to match
 * the check boxes.
 */
#include "games/matchform.h"

#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_text_draw.h"
#include "games/gamepictures.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "suitekit/rangepanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace lexgame {
namespace {

// The columns are 128 px apart, so 120 px cards leave an 8 px gap. The rows are 75 to 78 px apart,
// and the last row ends at 380 + 60 = 440, inside the 460 px board.
constexpr int kCardW = 120, kCardH = 60;
constexpr int kColumnLefts[] = {0, 128, 256, 384, 512};
constexpr int kRowTopsPx[] = {0, 75, 150, 226, 304, 380};
constexpr int kBoardW = 660, kBoardH = 460;

const char kRules[] =
    "每张卡片固定代表一个单词，或一个单词的词义。卡片是两两配对的。将两张词义和单词匹配的卡片一起翻开（点击就翻开），"
    "这两张卡片就都消失。所有卡片都消失则游戏成功结束。游戏关键是要记住单词的位置。";

template <typename T>
T* make(QWidget* parent, const QString& name) {
  auto* w = new T(parent);
  w->setObjectName(name);
  return w;
}

}  // namespace

// A card knows only its form and its slot; painting and clicks are passed to the form.
CardPicture::CardPicture(MatchForm& form, int slot, QWidget* parent) : QWidget(parent), m_form(form), m_slot(slot) {
  setObjectName(QStringLiteral("picCard(%1)").arg(slot));
  QFont f(QStringLiteral("SimSun"));
  f.setPointSizeF(10.5);
  setFont(f);
  // paintCard covers the whole card in both of its branches, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CardPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  m_form.paintCard(p, m_slot, size());
}

// A press with any button counts as a click on this slot.
void CardPicture::mousePressEvent(QMouseEvent*) { m_form.picCard_Click(m_slot); }

MatchForm::MatchForm(lexkit::RangePanelModel& panel, const QString& userDir, QWidget* parent)
    : QDialog(parent), m_panel(panel), m_userDir(userDir), m_game(panel.StudyWordCount) {
  setObjectName(QStringLiteral("MatchForm"));
  setWindowTitle(QStringLiteral("澄心记 2003"));
  setFixedSize(806, 508);
  m_cardBack = cardBackPicture(kCardW, kCardH);

  lbRecord = make<QLabel>(this, QStringLiteral("lbRecord"));
  lbRecord->setGeometry(8, 6, 790, 26);
  lbRecord->setFrameShape(QFrame::Panel);
  lbRecord->setFrameShadow(QFrame::Raised);
  lbRecord->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

  picBoard = make<QWidget>(this, QStringLiteral("picBoard"));
  picBoard->setGeometry(8, 40, kBoardW, kBoardH);
  picBoard->setAutoFillBackground(true);
  QPalette boardColours = picBoard->palette();
  boardColours.setColor(QPalette::Window, QColor(0, 96, 64));
  picBoard->setPalette(boardColours);
  picCardBoard = make<QWidget>(picBoard, QStringLiteral("picCardBoard"));
  for (int s = 0; s < kSlots; ++s) {
    auto* card = new CardPicture(*this, s, picCardBoard);
    card->setGeometry(kColumnLefts[s % kSlotColumns], kRowTopsPx[s / kSlotColumns], kCardW, kCardH);
    picCard[std::size_t(s)] = card;
  }

  const int x = 676;
  SSPanel5 = make<QGroupBox>(this, QStringLiteral("SSPanel5"));
  SSPanel5->setTitle(QStringLiteral("游戏控制"));
  SSPanel5->setGeometry(x, 40, 122, 186);
  auto button = [this](const char* name, const char* text, int y) {
    auto* b = make<QPushButton>(SSPanel5, QLatin1String(name));
    b->setText(QString::fromUtf8(text));
    b->setGeometry(10, y, 102, 30);
    b->setAutoDefault(false);
    return b;
  };
  btRule = button("btRule", "规则说明", 22);
  btBegin = button("btBegin", "开始游戏", 56);
  btReturn = button("btReturn", "退出游戏", 90);
  ckUppercase = make<QCheckBox>(SSPanel5, QStringLiteral("ckUppercase"));
  ckUppercase->setText(QStringLiteral("单词大写"));
  ckUppercase->setGeometry(12, 128, 104, 22);
  ckCut = make<QCheckBox>(SSPanel5, QStringLiteral("ckCut"));
  ckCut->setText(QStringLiteral("截短词义"));
  ckCut->setGeometry(12, 154, 104, 22);
  // This matches vcSetGameCutMeanFlag(1) below; uppercase starts off, as set by
  // vcSetUpperCaseFlag(0).
  ckCut->setChecked(true);  // the window starts with meanings cut short

  SSPanel1 = make<QGroupBox>(this, QStringLiteral("SSPanel1"));
  SSPanel1->setTitle(QStringLiteral("游戏难度"));
  SSPanel1->setGeometry(x, 232, 122, 110);
  for (int i = 0; i < 3; ++i) {
    auto* rb = make<QRadioButton>(SSPanel1, QStringLiteral("rbGameGrade(%1)").arg(i));
    rb->setText(QLatin1String(kGrades[std::size_t(i)].caption));
    rb->setGeometry(14, 22 + 28 * i, 100, 24);
    connect(rb, &QRadioButton::clicked, this, [this, i] { chooseGrade(i); });
    rbGameGrade[std::size_t(i)] = rb;
  }

  SSPanel3 = make<QGroupBox>(this, QStringLiteral("SSPanel3"));
  SSPanel3->setTitle(QStringLiteral("游戏进度"));
  SSPanel3->setGeometry(x, 348, 122, 150);
  auto* label1 = make<QLabel>(SSPanel3, QStringLiteral("Label1"));
  label1->setText(QStringLiteral("点击次数"));
  label1->setGeometry(12, 22, 100, 20);
  lblClickNum = make<QLabel>(SSPanel3, QStringLiteral("lblClickNum"));
  lblClickNum->setText(QStringLiteral("0"));
  lblClickNum->setGeometry(12, 44, 100, 24);
  lblClickNum->setFrameShape(QFrame::Panel);
  lblClickNum->setFrameShadow(QFrame::Sunken);
  auto* label2 = make<QLabel>(SSPanel3, QStringLiteral("Label2"));
  label2->setText(QStringLiteral("计时"));
  label2->setGeometry(12, 78, 100, 20);
  lblTimer = make<QLabel>(SSPanel3, QStringLiteral("lblTimer"));
  lblTimer->setText(QStringLiteral("00:00:00"));
  lblTimer->setGeometry(12, 100, 100, 24);
  lblTimer->setFrameShape(QFrame::Panel);
  lblTimer->setFrameShadow(QFrame::Sunken);

  TimerGame = new QTimer(this);
  TimerGame->setObjectName(QStringLiteral("TimerGame"));
  TimerGame->setInterval(1000);
  TimerInterval = new QTimer(this);
  TimerInterval->setObjectName(QStringLiteral("TimerInterval"));
  TimerInterval->setInterval(100);
  connect(TimerGame, &QTimer::timeout, this, &MatchForm::TimerGame_Timer);
  connect(TimerInterval, &QTimer::timeout, this, &MatchForm::TimerInterval_Timer);
  connect(btBegin, &QPushButton::clicked, this, &MatchForm::btBegin_Click);
  connect(btReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(btRule, &QPushButton::clicked, this, [] { lexor::messages().show(QString::fromUtf8(kRules)); });
  connect(ckCut, &QCheckBox::clicked, this, [this] {
    corvex::vcSetGameCutMeanFlag(ckCut->isChecked() ? 1 : 0);
    picCardBoard->update();
  });
  connect(ckUppercase, &QCheckBox::clicked, this, [this] {
    corvex::vcSetUpperCaseFlag(ckUppercase->isChecked() ? 1 : 0);
    picCardBoard->update();
  });

  corvex::vcSetGameCutMeanFlag(1);
  corvex::vcSetUpperCaseFlag(0);
  // On failure, m_loaded stays false, so the caller never shows the dialog, and m_libraryOpen
  // stays false, so the destructor closes nothing.
  if (corvex::vcOpenBookLib(lexor::toGbk(panel.CurBookFile)) == -1) {
    lexor::messages().show(QStringLiteral("词库文件打开错误."));
    return;
  }
  m_libraryOpen = true;
  m_loaded = true;
  // Grade 0 is always offered; grades 1 and 2 appear only when MatchGame offers them for this many
  // study words.
  for (int i = 1; i < 3; ++i) rbGameGrade[std::size_t(i)]->setVisible(MatchGame::gradeOffered(i, panel.StudyWordCount));
  rbGameGrade[std::size_t(m_game.grade())]->setChecked(true);
  m_record = readRecord(m_panel.CurBookFile, m_game.grade());
  SetRecordLabel();
  LayoutCards();
}

// The timers stop before the library closes, so no tick runs against a closed library. Uppercase
// goes back to 0; the cut-meaning flag is left as it is.
MatchForm::~MatchForm() {
  TimerGame->stop();
  TimerInterval->stop();
  if (m_libraryOpen) corvex::vcCloseBookLib();
  corvex::vcSetUpperCaseFlag(0);
}

void MatchForm::SetRecordLabel() { lbRecord->setText(recordLine(m_game.grade(), m_record)); }

void MatchForm::chooseGrade(int grade) {
  // The grade cannot change during a game or while a stopped game's last pair is still being
  // revealed. The radio buttons are also disabled for the game's length.
  if (m_game.running || m_game.pausing()) return;
  m_game.setGrade(grade);
  m_record = readRecord(m_panel.CurBookFile, m_game.grade());
  SetRecordLabel();
  LayoutCards();
  picCardBoard->update();
}

void MatchForm::LayoutCards() {
  for (int s = 0; s < kSlots; ++s) {
    // A slot is shown only when the grade uses it and its card has not been removed.
    const bool shown = m_game.inPlay(s) && m_game.CardRemoved[std::size_t(s)] == 0;
    picCard[std::size_t(s)]->setVisible(shown);
  }
  // The card board is sized to the last slot in play plus 2 px and centred. For a last slot at
  // (512, 380): w = 631 + 2 = 633 and h = 439 + 2 = 441, giving a board at ((660 - 633) / 2, (460
  // - 441) / 2) = (13, 9).
  const QRect last = picCard[std::size_t(m_game.lastSlotInPlay())]->geometry();
  const int w = last.right() + 2, h = last.bottom() + 2;
  picCardBoard->setGeometry((kBoardW - w) / 2, (kBoardH - h) / 2, w, h);
}

void MatchForm::paintCard(QPainter& p, int slot, QSize size) const {
  // A face-down card shows the back. A face-up card is cleared first, then reached through pair,
  // study word and book position; an index out of range leaves it blank.
  if (!m_game.faceUp(slot)) {
    p.drawPixmap(0, 0, m_cardBack);
    return;
  }
  p.fillRect(QRect(QPoint(0, 0), size), palette().color(QPalette::Base));
  const int pair = m_game.CardWord[std::size_t(slot)];
  if (pair < 0 || pair >= int(m_panel.StudyWords.size())) return;
  const int word = m_panel.StudyWords[std::size_t(pair)];
  if (word < 0 || word >= int(m_panel.BookIndex.size())) return;
  const std::int32_t position = m_panel.BookIndex[std::size_t(word)];
  p.setPen(Qt::black);
  // A CardIsWord of -1 draws the word; any other value draws the meaning.
  if (m_game.CardIsWord[std::size_t(slot)] == -1)
    corvex::vcDispMatchGameWord(position, p, size);
  else
    corvex::vcDispMatchGameExplain(position, p, size);
}

void MatchForm::btBegin_Click() {
  // The same button stops a running game; MatchGame stops first, then the controls are given back.
  if (m_game.running) {
    m_game.stop();
    StopMatchGame();
    return;
  }
  if (m_game.pausing()) return;  // the last pair of a stopped game is still on its way out
  m_game.start(m_panel.StudyWords);
  btBegin->setText(QStringLiteral("停止游戏"));
  for (QWidget* w : std::initializer_list<QWidget*>{rbGameGrade[0], rbGameGrade[1], rbGameGrade[2], ckUppercase, ckCut})
    w->setEnabled(false);
  lblClickNum->setText(QStringLiteral("0"));
  lblTimer->setText(QStringLiteral("00:00:00"));
  // The start is kept as a time of day and the timer label is worked out from it. GameSeconds
  // counts ticks on its own.
  GameStartTime = lexor::clock().now().time();
  TimerGame->start();
  LayoutCards();
  picCardBoard->update();
}

void MatchForm::StopMatchGame() {
  TimerGame->stop();
  btBegin->setText(QStringLiteral("开始游戏"));
  for (QWidget* w : std::initializer_list<QWidget*>{rbGameGrade[0], rbGameGrade[1], rbGameGrade[2], ckUppercase, ckCut})
    w->setEnabled(true);
}

void MatchForm::picCard_Click(int slot) {
  int previous = -1;
  // click may also change another card and reports its slot in previous, which is then repainted
  // as well.
  const MatchGame::Click c = m_game.click(slot, previous);
  if (c == MatchGame::Click::Ignored) return;
  lblClickNum->setText(QString::number(m_game.ClickCount));
  if (c == MatchGame::Click::Opened) {
    if (previous >= 0) picCard[std::size_t(previous)]->update();
    picCard[std::size_t(slot)]->update();
  } else if (c == MatchGame::Click::Matched) {
    // repaint draws the matched card at once, before the reveal timer's first tick. update would
    // wait for the event loop.
    picCard[std::size_t(slot)]->repaint();
    TimerInterval->start();
  }
}

void MatchForm::TimerInterval_Timer() {
  // The open card and its face-up partner are found before revealTick, which may change which
  // cards are face up. The loop keeps the last such partner.
  const int open = m_game.OpenCard;
  int partner = -1;
  for (int s = 0; s < kSlots; ++s)
    if (m_game.faceUp(s) && s != open) partner = s;
  bool gameOver = false;
  // revealTick returns false while the pair should stay in view. When it returns true, the timer
  // stops and both cards are hidden.
  if (!m_game.revealTick(gameOver)) return;
  TimerInterval->stop();
  for (int s : {open, partner})
    if (s >= 0) picCard[std::size_t(s)]->hide();
  if (gameOver) {
    StopMatchGame();
    IfBreakRecord();
  }
}

void MatchForm::TimerGame_Timer() {
  if (!m_game.running) return;
  m_game.secondTick();
  // A negative difference, as when the clock passes midnight, is shown as 00:00:00.
  const int elapsed = GameStartTime.secsTo(lexor::clock().now().time());
  lblTimer->setText(QTime(0, 0).addSecs(std::max(0, elapsed)).toString(QStringLiteral("hh:mm:ss")));
}

void MatchForm::IfBreakRecord() {
  // The record is judged on the ticked GameSeconds and the click count, not on the label's clock
  // time.
  const RecordVerdict verdict = judgeRecord(m_game.GameSeconds, m_game.ClickCount, m_record);
  lexor::messages().show(verdictMessage(verdict));
  if (verdict != RecordVerdict::Broken) return;
  m_record.time = m_game.GameSeconds;
  m_record.clicks = m_game.ClickCount;
  // The holder is the user folder minus its last 4 characters; a shorter folder name gives an
  // empty holder.
  m_record.holder = m_userDir.left(std::max<qsizetype>(0, m_userDir.size() - 4));
  // Records are kept per book file and per grade, matching what readRecord loads in chooseGrade.
  writeRecord(m_panel.CurBookFile, m_game.grade(), m_record);
  SetRecordLabel();
}

}  // namespace lexgame
