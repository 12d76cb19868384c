/*
 * Runs the word-browsing dialog: BrowseForm builds the widgets and hands timer ticks, toolbar
 * clicks and keys to a BrowseMachine, which it creates with itself as the BrowseHost. The machine
 * calls back through the host methods here (startTimer, speak, wordShown, showMeaning,
 * statusChanged, askRestart, closeWindow) to drive the window. Settings are read once in the
 * constructor to seed the machine and written back by closeOnce. A 100 ms wait timer delays the
 * first step, and an application-wide event filter sees every key before the focused widget does.
 */
#include "main/review/browseform.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/cardboxpanel.h"
#include "main/learning/pageformwidgets.h"
#include "main/learning/wordrows.h"
#include "main/learning/wordrowswindow.h"
#include "main/learning/worddetailpanel.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lexmain {
namespace {

// One writer held in a function-local static and shared by every BrowseForm; it stays empty until
// setPageStatusWriter is called, so pageMarked checks it before calling.
std::function<void(const QString&, const QString&)>& pageStatusWriter() {
  static std::function<void(const QString&, const QString&)> writer;
  return writer;
}

bool settingOn(const QString& key, const QString& def) { return GetUserSetting(key, def).trimmed().toDouble() != 0; }
// The double is truncated toward zero, so "2.7" gives 2, and text that does not parse gives 0.
int settingNumber(const QString& key, const QString& def) {
  return static_cast<int>(GetUserSetting(key, def).trimmed().toDouble());
}

}  // namespace

// Replaces the writer for all forms at once; an empty function silences pageMarked.
void BrowseForm::setPageStatusWriter(std::function<void(const QString&, const QString&)> writer) {
  pageStatusWriter() = std::move(writer);
}

// Settings are read before the machine is made because they seed it, and buildWindow runs before
// cardBox and the toolbar are touched because it creates them; the machine is opened before
// timerWait starts its first step.
BrowseForm::BrowseForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BrowseForm"));
  // Closing this dialog does not end the application, even when it is the last window open.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto& g = globals();
  BrowseSettings s;
  s.noSound = settingOn(QStringLiteral("NoSample"), QStringLiteral("0"));
  s.readTimes = settingNumber(QStringLiteral("ReadTimes"), QStringLiteral("1"));
  s.browseInterval = settingNumber(QStringLiteral("BrowseInterval"), QStringLiteral("4000"));
  s.autoLoop = settingOn(QStringLiteral("AutoNextLoop"), QStringLiteral("0"));
  // Only the "NewWords" source walks the book in order; any other value browses the list.
  const auto source =
      g.WordListSource == QLatin1String("NewWords") ? BrowseMachine::Source::BookOrder : BrowseMachine::Source::List;
  m_machine = std::make_unique<BrowseMachine>(static_cast<BrowseHost&>(*this), source, g.RangeWordCount, g.PageFirstPos, s);
  g.RunWordCount = g.RangeWordCount;
  // speak() calls this only when it is set, so it can be replaced or cleared after construction.
  speaker = [this](const QString& word) { speakWithSoundService(word); };
  buildWindow();
  cardBox->refreshCounts();
  SetProductCaption(*this);
  corvex::vcSetBsrUprFlag(0);
  SetToolbarButtonValue(*ToolbarBrowse, QStringLiteral("NoSound"), s.noSound ? 1 : 0);
  SetToolbarButtonValue(*ToolbarBrowse, QStringLiteral("AutoLoop"), s.autoLoop ? 1 : 0);
  m_machine->open();
  timerWait->start();
  CenterForm(*this);
}

// The filter is removed first so no key reaches a form being destroyed; closeOnce does nothing if
// closeEvent already ran.
BrowseForm::~BrowseForm() {
  qApp->removeEventFilter(this);
  closeOnce();
}

// ---------------------------------------------------------------- window

void BrowseForm::buildWindow() {
  // The window has a fixed size because every child below is placed at absolute pixel positions
  // inside this 794 by 574 frame.
  setFixedSize(794, 574);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setColours(client, QColor(0xE0, 0xE0, 0xE0), Qt::black);
  layout->addWidget(client, 1);
  ToolbarBrowse = new QToolBar(client);
  ToolbarBrowse->setGeometry(0, 0, 794, 46);
  buildToolbar();

  cardBox = new CardBoxPanel(*client, QPoint(0, 0), QPoint(0, 48));
  cardBox->setAlwaysShown();
  cardBox->currentWord = [this] { return m_machine->shownWord(); };
  cardBox->currentPosition = [this] { return m_machine->shownPos(); };
  for (int i = 0; i < 8; ++i) {
    // Browsing halts around a drop or the box list; nothing is stored before the first word.
    cardBox->pnCardBox[i]->onClick = [this, i] {
      // A box click is ignored until the first word is shown; the count panels below take clicks
      // at any time.
      if (!m_machine->wordShownYet()) return;
      // beginCardAction and endCardAction bracket the panel's handler so the machine can hold
      // browsing while it runs.
      m_machine->beginCardAction();
      cardBox->pnCardBox_Click(i);
      m_machine->endCardAction();
    };
    cardBox->pnCardNum[i]->onClick = [this, i] {
      m_machine->beginCardAction();
      cardBox->pnCardNum_Click(i);
      m_machine->endCardAction();
    };
  }

  QFont rowWord(QStringLiteral("MS Sans Serif"));
  rowWord.setPixelSize(16);
  rowWord.setBold(true);
  QFont rowMean(QStringLiteral("宋体"));
  rowMean.setPixelSize(16);
  // Four rows, 28 px apart from 50, give tops of 50, 78, 106 and 134; each row has word, meaning
  // and pronunciation pictures, painted by paintRecent parts 0, 1 and 2.
  for (int i = 0; i < 4; ++i) {
    const int top = 50 + 28 * i;
    piWord[i] = new PagePicture(client, QStringLiteral("piWord(%1)").arg(i));
    piWord[i]->setGeometry(190, top, 170, 26);
    piWord[i]->setFont(rowWord);
    piMean[i] = new PagePicture(client, QStringLiteral("piMean(%1)").arg(i));
    piMean[i]->setGeometry(364, top, 270, 26);
    piMean[i]->setFont(rowMean);
    Picture1[i] = new PagePicture(client, QStringLiteral("Picture1(%1)").arg(i));
    Picture1[i]->setGeometry(638, top, 150, 26);
    Picture1[i]->setFont(rowMean);
    piWord[i]->onPaint = [this, i](QPainter& p) { paintRecent(i, 0, p); };
    piMean[i]->onPaint = [this, i](QPainter& p) { paintRecent(i, 1, p); };
    Picture1[i]->onPaint = [this, i](QPainter& p) { paintRecent(i, 2, p); };
  }

  piBrowse = new PagePicture(client, QStringLiteral("piBrowse"));
  piBrowse->setGeometry(190, 166, 598, 112);
  setColours(piBrowse, Qt::black, Qt::white);
  piBrowse->onPaint = [this](QPainter& p) { paintBig(p); };
  piBrowse->onMouseDown = [this](int, int, int) { piBrowse_Click(); };
  // Words can be taken from the big panel only once a word is shown, and a drag holds browsing the
  // same way a click does.
  cardBox->addWordSource(*piBrowse, [this] { return m_machine->wordShownYet(); });
  cardBox->dragStarted = [this] { m_machine->beginCardAction(); };
  cardBox->dragEnded = [this] { m_machine->endCardAction(); };
  // The three fonts of the big panel.
  m_wordFont = QFont(QStringLiteral("Arial"));
  m_wordFont.setPointSizeF(36);
  m_pronFont = QFont(QStringLiteral("QelPhonetic"));
  m_pronFont.setPointSizeF(15.75);
  m_meanFont = QFont(QStringLiteral("Arial"));
  m_meanFont.setPointSizeF(12);
  m_meanFont.setBold(true);

  auto* degreeCaption = new QLabel(QStringLiteral("陌生程度："), client);
  degreeCaption->setGeometry(190, 286, 70, 22);
  pnBrowseDegree = new QLabel(client);
  pnBrowseDegree->setObjectName(QStringLiteral("pnBrowseDegree"));
  pnBrowseDegree->setGeometry(262, 284, 26, 24);
  pnBrowseDegree->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnBrowseDegree->setAlignment(Qt::AlignCenter);
  auto* spellCaption = new QLabel(QStringLiteral("在此拼写单词："), client);
  spellCaption->setGeometry(330, 286, 100, 22);
  teSpell = new QLineEdit(client);
  teSpell->setObjectName(QStringLiteral("teSpell"));
  teSpell->setGeometry(432, 284, 220, 24);
  connect(teSpell, &QLineEdit::returnPressed, this, [this] { teSpell_Enter(); });

  auto* lower = new QWidget(client);
  lower->setGeometry(0, 314, 794, 212);
  detail = new WordDetailPanel(lower);
  detail->setGeometry(0, 0, 794, 212);
  // The second detail box is moved onto the client so it sits at the left of the big panel rather
  // than inside the lower container.
  detail->rtfSecondDetail->setParent(client);
  detail->rtfSecondDetail->setGeometry(0, 178, 183, 132);
  detail->rtfSecondDetail->show();
  detail->setCurDetailTab(2);
  detail->setFormKeyDown([](QKeyEvent*) {});
  // Watching the viewport lets eventFilter send focus back to the spelling box after a click in
  // the main detail.
  detail->rtfMainDetail->viewport()->installEventFilter(this);

  lbKeyHelp = new QLabel(
      QStringLiteral("F2发音,F3使隐藏的词义重现，上下光标键改变陌生程度,Home,End键改变浏览速度,PgUp键上一个,PgDn键下一个,Ins键暂停/继续,ESC返回"),
      client);
  lbKeyHelp->setObjectName(QStringLiteral("lbKeyHelp"));
  lbKeyHelp->setGeometry(4, 528, 786, 20);

  const QString widest[4] = {QStringLiteral("已浏览 3849 词"), QStringLiteral("还有 3849 词"),
                             QStringLiteral("浏览速度：2.5 秒/词"), QStringLiteral("朗读次数：2 次")};
  StatusBar1 = buildStatusPanels(this, layout, widest, m_status);

  TimerBrowse = new QTimer(this);
  TimerBrowse->setObjectName(QStringLiteral("TimerBrowse"));
  connect(TimerBrowse, &QTimer::timeout, this, [this] { m_machine->tick(); });
  timerWait = new QTimer(this);
  timerWait->setObjectName(QStringLiteral("timerWait"));
  timerWait->setInterval(100);
  // The first nine 100 ms ticks only count; the tenth stops the timer and takes the first step, so
  // when m_startTicks starts at zero the first word comes about a second after the constructor.
  connect(timerWait, &QTimer::timeout, this, [this] {
    if (++m_startTicks < 10) return;
    timerWait->stop();
    m_machine->startStep();
  });
  // Key preview: the window sees every key first.
  qApp->installEventFilter(this);
}

void BrowseForm::buildToolbar() {
  ToolbarBrowse->setObjectName(QStringLiteral("ToolbarBrowse"));
  ToolbarBrowse->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  ToolbarBrowse->setIconSize(QSize(16, 16));
  QFont small = ToolbarBrowse->font();
  small.setPixelSize(11);
  ToolbarBrowse->setFont(small);
  struct Button {
    const char* key;
    const char* caption;
    QStyle::StandardPixmap icon;
    bool toggle;
  };
  // Each key names its action and is passed to ToolbarBrowse_ButtonClick; entries with toggle set
  // are checkable, and their checked state is what the click handler reads as pressed.
  const Button buttons[] = {
      {"Uppercase", "单词大写", QStyle::SP_ArrowUp, true},      {"Delay", "词义缓出", QStyle::SP_BrowserStop, true},
      {"NoSound", "关闭语音", QStyle::SP_MediaVolumeMuted, true}, {"AutoLoop", "自动循环", QStyle::SP_BrowserReload, true},
      {"ReadTimes", "朗读次数", QStyle::SP_MediaVolume, false},   {"Speedup", "加快速度", QStyle::SP_MediaSeekForward, false},
      {"Slowdown", "减慢速度", QStyle::SP_MediaSeekBackward, false}, {"PrevWord", "上一单词", QStyle::SP_MediaSkipBackward, false},
      {"NextWord", "下一单词", QStyle::SP_MediaSkipForward, false}, {"Pause", "暂停浏览", QStyle::SP_MediaPause, true},
      {"Return", "结束浏览", QStyle::SP_ArrowBack, false},
  };
  for (const auto& b : buttons) {
    const QString key = QString::fromLatin1(b.key);
    QAction* a = ToolbarBrowse->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.caption));
    a->setObjectName(key);
    a->setCheckable(b.toggle);
    connect(a, &QAction::triggered, this, [this, key] { ToolbarBrowse_ButtonClick(key); });
    // The menu items are named time1 to time8; ToolbarBrowse_ButtonMenuClick reads only their last
    // character, so the counts must stay single digits.
    if (key == QLatin1String("ReadTimes")) {
      muReadTimes = new QMenu(this);
      muReadTimes->setObjectName(QStringLiteral("muReadTimes"));
      for (int n = 1; n <= 8; ++n) {
        QAction* item = muReadTimes->addAction(QStringLiteral("%1 次").arg(n));
        const QString itemKey = QStringLiteral("time%1").arg(n);
        item->setObjectName(itemKey);
        connect(item, &QAction::triggered, this, [this, itemKey] { ToolbarBrowse_ButtonMenuClick(itemKey); });
      }
      a->setMenu(muReadTimes);
      // With this popup mode, clicking the button face triggers the action (cycling the count) and
      // only the arrow opens the menu.
      if (auto* tb = qobject_cast<QToolButton*>(ToolbarBrowse->widgetForAction(a)))
        tb->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (QWidget* w = ToolbarBrowse->widgetForAction(a)) w->setFixedWidth(key == QLatin1String("ReadTimes") ? 70 : 60);
  }
}

// The action is found by the object name set in buildToolbar; an unknown key gives null, which
// ToolbarBrowse_ButtonClick treats as not pressed.
QAction* BrowseForm::toolButton(const QString& key) const { return ToolbarBrowse->findChild<QAction*>(key); }

// Panels are numbered 1 to 4; any other number gives empty text.
QString BrowseForm::statusText(int panel) const {
  return panel >= 1 && panel <= 4 ? m_status[panel - 1]->text() : QString();
}

// ---------------------------------------------------------------- drawing

void BrowseForm::paintBig(QPainter& p) {
  // Nothing is drawn until the machine's paint gate is open, a word has been shown and its
  // position is valid.
  const int pos = m_machine->shownPos();
  if (!m_machine->paintGate() || !m_machine->wordShownYet() || pos < 0) return;
  p.setPen(Qt::white);
  p.setFont(m_wordFont);
  int width = 0;
  // The word is drawn at (15, 5) and the engine returns its width and height; pronunciation then
  // starts at that width, and the meaning sits 5 px below the word.
  corvex::vcDispBrowseWord(pos, p, 15, 5, width, m_wordHeight);
  p.setFont(m_pronFont);
  corvex::vcDispBrowsePron(pos, p, width, 30);
  // With delay on, the meaning appears only after showMeaning sets m_meaningNow for the current
  // word.
  if (!m_machine->delay() || m_meaningNow) {
    p.setFont(m_meanFont);
    corvex::vcDispBrowseMean(pos, p, 15, m_wordHeight + 5);
  }
}

void BrowseForm::paintRecent(int row, int part, QPainter& p) {
  const int pos = m_machine->recentWords()[static_cast<std::size_t>(row)];
  // A negative position marks an empty recent slot, drawn only as a grey underline.
  if (pos < 0) {
    corvex::vcDrawUnderLine(p, QColor(0x80, 0x80, 0x80));
    return;
  }
  if (part == 0) corvex::vcDispWord(pos, p, 0, 2);
  else if (part == 1) corvex::vcDispExplain(pos, p, 0, 2);
  else corvex::vcDispPronun(pos, p, 0, 2);
}

// ---------------------------------------------------------------- BrowseHost

void BrowseForm::startTimer() { TimerBrowse->start(); }
void BrowseForm::stopTimer() { TimerBrowse->stop(); }
void BrowseForm::setTimerInterval(int ms) { TimerBrowse->setInterval(ms); }
void BrowseForm::speak(const QString& word) {
  if (speaker) speaker(word);
}

// Deferring with singleShot(0) keeps playback out of the machine's own call; the QPointer checks
// stop the callbacks touching a form that was closed meanwhile.
void BrowseForm::speakWithSoundService(const QString& word) {
  // The word is spoken from the event loop, never from inside a step; the
  // machine hears of its end once the sound service has finished playing.
  QPointer<BrowseForm> self(this);
  QTimer::singleShot(0, this, [self, word] {
    if (!self) return;
    SpeakWord(word);  // a recorded voice plays to its end here; synthesis returns while it plays
    if (!self) return;
    // The poll timer is parented to the form, so it dies with it; it checks every 25 ms, and when
    // playback stops it stops, deletes itself and reports speechDone once.
    auto* poll = new QTimer(self);
    poll->setInterval(25);
    QObject::connect(poll, &QTimer::timeout, self, [self, poll] {
      if (lexor::soundOut().isPlaying()) return;
      poll->stop();
      poll->deleteLater();
      self->m_machine->speechDone();
    });
    poll->start();
  });
}

QString BrowseForm::wordAt(int pos) { return lexor::fromGbk(bookWord(pos)); }

// Clearing m_meaningNow hides a delayed meaning again for each new word; every recent row and the
// big panel are repainted, and the detail panel follows the new word.
void BrowseForm::wordShown() {
  m_meaningNow = false;
  pnBrowseDegree->setText(QString::number(m_machine->curDegree()));
  for (int i = 0; i < 4; ++i) {
    piWord[i]->update();
    piMean[i]->update();
    Picture1[i]->update();
  }
  piBrowse->update();
  detail->ShowWordDetail(m_machine->shownWord(), detail->curDetailTab());
}

// m_meaningNow is read by paintBig and by the concealment lambda set for Delay, so both the big
// panel and the detail panel reveal the meaning.
void BrowseForm::showMeaning() {
  m_meaningNow = true;
  piBrowse->update();
  if (detail->concealment() != DetailHide::Nothing) detail->answerRevealChanged();
}

void BrowseForm::saveNoteIfEdited() {
  if (detail && detail->noteChanged()) detail->SaveNote();
}

// Only a Yes answer restarts; closing the box counts as No.
bool BrowseForm::askRestart() {
  return lexor::messages().show(QStringLiteral("自动浏览结束.再来一次吗？"), lexor::MsgButtons::YesNo,
                                lexor::MsgIcon::Question) == lexor::MsgAnswer::Yes;
}

void BrowseForm::closeWindow() { close(); }

void BrowseForm::pageMarked(int newLearnedPages) {
  if (pageStatusWriter())
    pageStatusWriter()(QStringLiteral("本页正在学"), QStringLiteral("新学了 %1 页").arg(newLearnedPages));
}

// Machine status texts 1 to 4 fill panels 0 to 3.
void BrowseForm::statusChanged() {
  for (int i = 0; i < 4; ++i) m_status[i]->setText(m_machine->statusText(i + 1));
}

int BrowseForm::today() { return lexor::clock().today(); }

// ---------------------------------------------------------------- commands

void BrowseForm::SetDegree(int degree) {
  // The degree label changes only once a word is shown; before that it keeps its old text.
  m_machine->setDegree(degree);
  if (m_machine->wordShownYet()) pnBrowseDegree->setText(QString::number(m_machine->curDegree()));
}

void BrowseForm::piBrowse_Click() { showMeaning(); }

void BrowseForm::teSpell_Enter() {
  const QString typed = teSpell->text();
  if (typed.isEmpty()) return;
  // The comparison uses the engine's string compare on GBK text; a match clears the box for the
  // next word, and a miss selects the text so it can be retyped.
  if (corvex::vcStrcmp(lexor::toGbk(typed), lexor::toGbk(m_machine->shownWord())) == 0)
    teSpell->clear();
  else
    teSpell->selectAll();
}

void BrowseForm::ToolbarBrowse_ButtonClick(const QString& key) {
  const QAction* a = toolButton(key);
  // A triggered checkable action already holds its new checked state, so pressed is the state
  // after the click.
  const bool pressed = a && a->isChecked();
  if (key == QLatin1String("Uppercase")) {
    corvex::vcSetBsrUprFlag(pressed ? 1 : 0);
    piBrowse->update();
  } else if (key == QLatin1String("Delay")) {
    m_machine->setDelay(pressed);
    // Delayed meanings stay off the detail panel too until they are drawn.
    detail->setConcealment(pressed ? DetailHide::Meaning : DetailHide::Nothing, [this] { return m_meaningNow; });
    piBrowse->update();
  } else if (key == QLatin1String("NoSound")) {
    m_machine->setNoSound(pressed);
  } else if (key == QLatin1String("AutoLoop")) {
    m_machine->setAutoLoop(pressed);
  } else if (key == QLatin1String("ReadTimes")) {
    // Cycling changes the count, and it is saved at once, unlike speed and loop, which closeOnce
    // saves.
    m_machine->cycleReadTimes();
    SaveUserSetting(QStringLiteral("ReadTimes"), QString::number(m_machine->readTimes()));
  } else if (key == QLatin1String("Speedup")) {
    m_machine->faster();
  } else if (key == QLatin1String("Slowdown")) {
    m_machine->slower();
  } else if (key == QLatin1String("PrevWord")) {
    // Beeps when the machine reports there is no previous word to go back to.
    if (!m_machine->previous()) QApplication::beep();
  } else if (key == QLatin1String("NextWord")) {
    m_machine->next();
  } else if (key == QLatin1String("Pause")) {
    m_machine->setPaused(pressed);
  } else if (key == QLatin1String("Return")) {
    close();
  }
}

void BrowseForm::ToolbarBrowse_ButtonMenuClick(const QString& key) {
  if (!key.startsWith(QLatin1String("time"))) return;
  // The last character is the count, so "time3" sets 3 reads.
  m_machine->setReadTimes(key.right(1).toInt());
  SaveUserSetting(QStringLiteral("ReadTimes"), QString::number(m_machine->readTimes()));
}

// Returns true when the key was used. F2, F3, paging, Esc, Insert and keypad 0 work even while the
// note has focus; the remaining keys are left to the note then, so typing there is not taken.
bool BrowseForm::FormKeyDown(int key, bool keypad) {
  const bool noteFocus = detail->noteHasFocus();
  switch (key) {
    case Qt::Key_F2:
      // AudioReady tells the machine whether sound can be played for this request.
      m_machine->speakNow(globals().AudioReady != 0);
      return true;
    case Qt::Key_F3: showMeaning(); return true;
    case Qt::Key_PageDown: m_machine->next(); return true;
    case Qt::Key_PageUp: m_machine->previous(); return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Insert:
      m_machine->togglePause();
      // Insert bypasses the toolbar action, so the Pause button is set by hand to match the
      // machine.
      SetToolbarButtonValue(*ToolbarBrowse, QStringLiteral("Pause"), m_machine->paused() ? 1 : 0);
      return true;
    default: break;
  }
  if (key == Qt::Key_0 && keypad) {
    m_machine->togglePause();
    SetToolbarButtonValue(*ToolbarBrowse, QStringLiteral("Pause"), m_machine->paused() ? 1 : 0);
    return true;
  }
  if (noteFocus) return false;
  switch (key) {
    case Qt::Key_End: m_machine->slower(); return true;
    case Qt::Key_Home: m_machine->faster(); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (key == Qt::Key_Up) m_machine->raiseDegree();
      else m_machine->lowerDegree();
      if (m_machine->wordShownYet()) pnBrowseDegree->setText(QString::number(m_machine->curDegree()));
      return true;
    default: break;
  }
  // Only main-row digits 0 to 5 set the degree; keypad 0 was taken as pause above, and keypad
  // digits 1 to 5 are not used.
  if (key >= Qt::Key_0 && key <= Qt::Key_5 && !keypad) {
    SetDegree(key - Qt::Key_0);
    return true;
  }
  return false;
}

bool BrowseForm::eventFilter(QObject* watched, QEvent* event) {
  // The focus change is queued so it happens after the click has been handled by the detail pane.
  if (detail && watched == detail->rtfMainDetail->viewport() && event->type() == QEvent::MouseButtonRelease)
    QTimer::singleShot(0, teSpell, [this] { teSpell->setFocus(); });
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QDialog::eventFilter(watched, event);
  auto* w = static_cast<QWidget*>(watched);
  if (w->window() != this || m_closed) return QDialog::eventFilter(watched, event);
  QWidget* focus = QApplication::focusWidget();
  // A key that is not accepted travels up through parent widgets and reaches this filter again;
  // acting only on the focus widget, or on the dialog when focus is elsewhere, handles each press
  // once.
  const bool first = focus && focus->window() == this ? w == focus : w == this;
  if (!first) return QDialog::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  if (FormKeyDown(k->key(), (k->modifiers() & Qt::KeypadModifier) != 0)) return true;
  // The detail pane takes no typed text.
  return w == detail->rtfMainDetail || w->parentWidget() == detail->rtfMainDetail;
}

// Esc and the dialog's own cancel go through close, so closeEvent and closeOnce always run.
void BrowseForm::reject() { close(); }

// The wait timer is stopped first so no first step can run after closing; the settings saved are
// the values the machine holds at close.
void BrowseForm::closeOnce() {
  if (m_closed) return;
  m_closed = true;
  timerWait->stop();
  m_machine->close();
  SaveUserSetting(QStringLiteral("BrowseInterval"), QString::number(m_machine->browseInterval()));
  SaveUserSetting(QStringLiteral("AutoNextLoop"), m_machine->autoLoop() ? QStringLiteral("1") : QStringLiteral("0"));
}

void BrowseForm::closeEvent(QCloseEvent* event) {
  closeOnce();
  event->accept();
  // The dialog finishes as Accepted however it was closed.
  QDialog::done(Accepted);
}

}  // namespace lexmain
