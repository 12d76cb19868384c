/*
 * Builds a fixed-size main window and then loads user settings and enters the book state. The
 * window has a thirteen-command toolbar, a menu bar of four menus plus direct Help and Exit
 * actions, and a test-mode menu kept off the bar. Its background holds two caption labels and an
 * FAQ label that highlights on hover. Each toolbar button and drop-down item carries its key as
 * its object name and dispatches through a static key-to-member map, while menu items connect
 * straight to their member slots. enterState finds each element by name and applies the table from
 * mainCommandState, and closing is refused unless m_closeAllowed is set.
 */
#include "mainform.h"

#include "areacommands.h"
#include "cmlexorcommon.h"
#include "engine/vcapi/vc_base_frame.h"
#include "lexorglobals.h"
#include "selectbookform.h"
#include "vantorcommon.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace lexmain {

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  // Fixed single border with a minimise box and no maximise box.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
  buildToolbar();
  buildMenus();
  buildPanels();
  setFixedSize(860, 560);
  // Form_Load must come after the three build steps. Its enterState finds toolbar and menu actions
  // by object name and writes pnCurrentBook, so running it earlier would find no actions and use a
  // null label.
  Form_Load();
}

MainForm::~MainForm() = default;

// The key is captured by value, so each action later passes its own key to
// ToolBarMain_ButtonClick. The object name set here is what button() matches, and the toolbar is
// the action's parent.
QAction* MainForm::addCommand(QToolBar* bar, const QString& key, const QString& caption) {
  auto* a = new QAction(caption, bar);
  a->setObjectName(key);
  bar->addAction(a);
  connect(a, &QAction::triggered, this, [this, key] { ToolBarMain_ButtonClick(key); });
  return a;
}

void MainForm::buildToolbar() {
  ToolBarMain = new QToolBar(this);
  ToolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
  ToolBarMain->setMovable(false);
  ToolBarMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Thirteen captions must fit the window's width without an overflow arrow.
  ToolBarMain->setStyleSheet(QStringLiteral("QToolButton { padding: 3px 2px; margin: 0px; }"));
  addToolBar(Qt::TopToolBarArea, ToolBarMain);
  // Each pair is the object-name key and the visible caption; the array order is the button order
  // from left to right.
  const std::pair<const char*, const char*> keys[] = {
      {"LearnBook", "学一本书"},   {"LearnNotebook", "学笔记本"}, {"LearnCards", "学习卡片"},
      {"NewWords", "自由初记"},    {"GroupNewWords", "分组初记"}, {"PartReview", "单词复习"},
      {"Test", "考试中心"},        {"Game", "游戏天地"},          {"ReArrange", "词库重组"},
      {"Print", "打印单词"},       {"UserRecord", "用户管理"},    {"Help", "帮助"},
      {"Exit", "退出"}};
  for (const auto& [key, caption] : keys) {
    const QString k = QString::fromLatin1(key);
    addCommand(ToolBarMain, k, QString::fromUtf8(caption));
    // A separator follows LearnCards, PartReview, Game, Print and UserRecord, which splits the
    // thirteen buttons into six groups.
    if (k == QLatin1String("LearnCards") || k == QLatin1String("PartReview") || k == QLatin1String("Game") ||
        k == QLatin1String("Print") || k == QLatin1String("UserRecord"))
      ToolBarMain->addSeparator();
  }
  muUserRecordDrop = new QMenu(this);
  muUserRecordDrop->setObjectName(QStringLiteral("UserRecordMenu"));
  const std::pair<const char*, const char*> items[] = {{"ChangeUser", "更改用户"},
                                                       {"Backup", "学习记录备份"},
                                                       {"Restore", "学习记录恢复"},
                                                       {"Upgrade", "老版本学习记录升级"}};
  // Drop-down items dispatch with their own key through ToolBarMain_ButtonMenuClick, whose map is
  // separate from the toolbar's.
  for (const auto& [key, text] : items) {
    auto* a = muUserRecordDrop->addAction(QString::fromUtf8(text));
    const QString k = QString::fromLatin1(key);
    a->setObjectName(k);
    connect(a, &QAction::triggered, this, [this, k] { ToolBarMain_ButtonMenuClick(k); });
  }
  // This runs after the loop that named the UserRecord action, so button() can find it.
  // MenuButtonPopup splits the button: its face still runs the UserRecord command (ToChangeUser)
  // and its arrow opens the drop-down.
  QAction* user = button(QStringLiteral("UserRecord"));
  user->setMenu(muUserRecordDrop);
  if (auto* tb = qobject_cast<QToolButton*>(ToolBarMain->widgetForAction(user)))
    tb->setPopupMode(QToolButton::MenuButtonPopup);
}

// Unlike toolbar commands, menu items connect straight to the given member and skip the key map;
// triggered's checked argument is dropped because the slot takes none.
QAction* MainForm::addItem(QMenu* menu, const QString& name, const QString& caption, void (MainForm::*slot)()) {
  auto* a = menu->addAction(caption);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, slot);
  return a;
}

void MainForm::buildMenus() {
  QMenuBar* bar = menuBar();
  // Menus appear on the bar in call order, and the Help and Exit actions added last come after
  // them.
  auto menu = [&](const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  muStart = menu("muStart", "学习内容");
  addItem(muStart, QStringLiteral("muBook"), QStringLiteral("学习一本书"), &MainForm::ToChooseBook);
  addItem(muStart, QStringLiteral("muLearnNotebook"), QStringLiteral("学习笔记本"), &MainForm::ToLearnNotebook);
  addItem(muStart, QStringLiteral("muLearnCard"), QStringLiteral("学习单词卡片"), &MainForm::ToLearnCards);
  muHowToLearn = menu("muHowToLearn", "学习方式");
  addItem(muHowToLearn, QStringLiteral("muNewWords"), QStringLiteral("自由初记"), &MainForm::ToLearnNewWords);
  addItem(muHowToLearn, QStringLiteral("muGroupNewWords"), QStringLiteral("分组初记"), &MainForm::ToLearnGroup);
  addItem(muHowToLearn, QStringLiteral("muReview"), QStringLiteral("单词复习"), &MainForm::ToPartReview);
  muHowToLearn->addSeparator()->setObjectName(QStringLiteral("musep10"));
  addItem(muHowToLearn, QStringLiteral("muGame"), QStringLiteral("游戏天地"), &MainForm::ToGame);
  muUserRecord = menu("muUserRecord", "用户管理");
  addItem(muUserRecord, QStringLiteral("muChangeUser"), QStringLiteral("更改用户"), &MainForm::ToChangeUser);
  addItem(muUserRecord, QStringLiteral("muBackup"), QStringLiteral("学习记录备份"), &MainForm::ToBackup);
  addItem(muUserRecord, QStringLiteral("muRestore"), QStringLiteral("学习记录恢复"), &MainForm::ToRestore);
  addItem(muUserRecord, QStringLiteral("muUpgrade"), QStringLiteral("老版本学习记录升级"), &MainForm::ToUpgrade);
  muOther = menu("muOther", "辅助功能");
  addItem(muOther, QStringLiteral("muReArrange"), QStringLiteral("词库重组"), &MainForm::ToRearrange);
  addItem(muOther, QStringLiteral("muPrint"), QStringLiteral("打印单词"), &MainForm::muPrint_Click);
  // The test menu is not in the bar: it pops up under the Test button.
  muTestMode = new QMenu(QStringLiteral("考试方式"), this);
  muTestMode->setObjectName(QStringLiteral("muTestMode"));
  addItem(muTestMode, QStringLiteral("muChoiceTest"), QStringLiteral("选择题测试"), &MainForm::muChoiceTest_click);
  muTestMode->addSeparator()->setObjectName(QStringLiteral("sepTest1"));
  addItem(muTestMode, QStringLiteral("muThinkTest"), QStringLiteral("词义回想测试"), &MainForm::muThinkTest_click);
  addItem(muTestMode, QStringLiteral("muEvaluate"), QStringLiteral("总词汇量估测"), &MainForm::muEvaluate_click);
  // Help and Exit sit on the menu bar itself with no submenu, so one click runs them.
  QAction* help = bar->addAction(QStringLiteral("帮助"));
  help->setObjectName(QStringLiteral("muHelp"));
  connect(help, &QAction::triggered, this, &MainForm::ToHelp);
  QAction* exit = bar->addAction(QStringLiteral("退出"));
  exit->setObjectName(QStringLiteral("muExit"));
  connect(exit, &QAction::triggered, this, &MainForm::ToExit);
}

void MainForm::buildPanels() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Background"));
  central->setAutoFillBackground(true);
  central->setStyleSheet(QStringLiteral(
      "#Background { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #2f5f8f, stop:1 #9fc4e0); }"));
  setCentralWidget(central);
  const QString panelStyle = QStringLiteral(
      "QLabel { background: #d4d0c8; border: 2px outset #ffffff; padding: 4px; font-size: 14px; }");
  pnCurrentBook = new QLabel(central);
  pnCurrentBook->setObjectName(QStringLiteral("pnCurrentBook"));
  pnCurrentBook->setStyleSheet(panelStyle);
  lbUser = new QLabel(central);
  lbUser->setObjectName(QStringLiteral("lbUser"));
  lbUser->setStyleSheet(panelStyle);
  SSPanel2 = new QFrame(central);
  SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
  SSPanel2->setFrameShape(QFrame::Panel);
  SSPanel2->setFrameShadow(QFrame::Raised);
  SSPanel2->setStyleSheet(QStringLiteral("#SSPanel2 { background: #d4d0c8; }"));
  btFaq = new QLabel(QStringLiteral("常见问题解答"), SSPanel2);
  btFaq->setObjectName(QStringLiteral("btFaq"));
  btFaq->setCursor(Qt::PointingHandCursor);
  // The label acts as a link. The window filters its events to draw the hover highlight and to
  // treat a release as a click, and the call below gives it the plain look before any hover.
  btFaq->installEventFilter(this);
  LinkHighlightOff(*btFaq);
  auto* link = new QVBoxLayout(SSPanel2);
  link->addWidget(btFaq);
  link->addStretch();

  // Stretches of 3 above and 1 below push the two captions into the lower part of the left column.
  // The outer layout shares the width 4:1 between that column and the link panel.
  auto* left = new QVBoxLayout;
  left->addStretch(3);
  left->addWidget(pnCurrentBook);
  left->addWidget(lbUser);
  left->addStretch(1);
  auto* layout = new QHBoxLayout(central);
  layout->addLayout(left, 4);
  layout->addWidget(SSPanel2, 1);
}

// A release of any mouse button over the label counts as a click. The event still goes on to the
// base filter, which does not consume it, so the label receives it as well.
bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btFaq) {
    if (event->type() == QEvent::Enter) LinkHighlightOn(*btFaq);
    if (event->type() == QEvent::Leave) LinkHighlightOff(*btFaq);
    if (event->type() == QEvent::MouseButtonRelease) btFaq_Click();
  }
  return QMainWindow::eventFilter(watched, event);
}

// Searches the toolbar first, then the UserRecord drop-down. Separators carry empty names, so they
// match only an empty key. An unknown key returns null, which enterState skips.
QAction* MainForm::button(const QString& key) const {
  for (QAction* a : ToolBarMain->actions())
    if (a->objectName() == key) return a;
  for (QAction* a : muUserRecordDrop->actions())
    if (a->objectName() == key) return a;
  return nullptr;
}

// findChild searches the whole tree below the window. It therefore reaches muTestMode's items even
// though that menu is never on the bar, and it returns the first QAction with that name.
QAction* MainForm::menuItem(const QString& name) const { return findChild<QAction*>(name); }

void MainForm::Form_Load() {
  LexorGlobals& g = globals();
  // The defaults apply when a setting is missing; a stored size, bold or italic value that is not
  // numeric becomes 0 through toInt.
  g.WordFontName = GetUserSetting(QStringLiteral("FontName"), QStringLiteral("0"));
  g.WordFontSize = GetUserSetting(QStringLiteral("FontSize"), QStringLiteral("14")).toInt();
  g.WordFontBold = GetUserSetting(QStringLiteral("FontBold"), QStringLiteral("1")).toInt();
  g.WordFontItalic = GetUserSetting(QStringLiteral("FontItalic"), QStringLiteral("0")).toInt();
  SetProductCaption(*this);
  g.ReviewingWrongWords = 0;
  g.ReviewNoteBookFlag = 0;
  corvex::vcSetReviewNoteBookFlag(0);
  CenterForm(*this);
  g.AutoReviewAll = 0;
  g.GroupFirstPage = -1;
  g.GroupLastPage = -1;
  g.PrevUserDir.clear();
  g.DegreeColors = {0, 2, 4, 9, 5, 12, 0, 0, 0};
  corvex::vcSetUpperCaseFlag(0);
  // enterState runs after RestoreSavedBook, so the state table and the caption read the globals as
  // that call leaves them.
  RestoreSavedBook(this);
  enterState(ContentKind::Book);
}

// m_kind is set first because showCurrentContent reads it. In the notebook state, NewWords and
// muNewWords are disabled and PartReview and muReview are recaptioned 单词学习. An empty caption
// leaves the text as it is, so returning to the book state writes 单词复习 and 词库重组 back.
void MainForm::enterState(ContentKind kind) {
  m_kind = kind;
  const auto state = mainCommandState(kind, globals().IsRootBook, [](const QString& k) { return hasAreaCommand(k); });
  for (const auto& [element, s] : state) {
    // Names beginning with mu are menu items and all others are toolbar keys; an element with no
    // action is skipped.
    QAction* a = element.startsWith(QLatin1String("mu")) ? menuItem(element) : button(element);
    if (!a) continue;
    a->setEnabled(s.enabled);
    if (!s.caption.isEmpty()) a->setText(s.caption);
  }
  showCurrentContent();
}

void MainForm::showCurrentContent() {
  const LexorGlobals& g = globals();
  pnCurrentBook->setText(currentContentCaption(m_kind, g.CurBookTitle, g.BookWordCount));
}

void MainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // vcNoClose needs the native window, which exists only once the window has been shown. The flag
  // limits the call to the first show, not each show after a hide.
  if (!m_noCloseSet && windowHandle()) {
    corvex::vcNoClose(windowHandle(), -1);
    m_noCloseSet = true;
  }
}

void MainForm::closeEvent(QCloseEvent* event) {
  // Every close is refused until m_closeAllowed is set, including one requested from code through
  // close().
  if (m_closeAllowed) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainForm::ToolBarMain_ButtonClick(const QString& key) {
  // The map is built on first use and shared by all later calls. The UserRecord face runs
  // ToChangeUser, the same as the drop-down's first item.
  static const std::map<QString, void (MainForm::*)()> commands = {
      {QStringLiteral("LearnBook"), &MainForm::ToChooseBook},
      {QStringLiteral("LearnNotebook"), &MainForm::ToLearnNotebook},
      {QStringLiteral("LearnCards"), &MainForm::ToLearnCards},
      {QStringLiteral("NewWords"), &MainForm::ToLearnNewWords},
      {QStringLiteral("GroupNewWords"), &MainForm::ToLearnGroup},
      {QStringLiteral("PartReview"), &MainForm::ToPartReview},
      {QStringLiteral("Test"), &MainForm::ToTest},
      {QStringLiteral("Game"), &MainForm::ToGame},
      {QStringLiteral("ReArrange"), &MainForm::ToRearrange},
      {QStringLiteral("Print"), &MainForm::muPrint_Click},
      {QStringLiteral("UserRecord"), &MainForm::ToChangeUser},
      {QStringLiteral("Help"), &MainForm::ToHelp},
      {QStringLiteral("Exit"), &MainForm::ToExit}};
  auto it = commands.find(key);
  if (it != commands.end()) (this->*(it->second))();
}

void MainForm::ToolBarMain_ButtonMenuClick(const QString& key) {
  // The keys match the object names given to the drop-down items in buildToolbar.
  static const std::map<QString, void (MainForm::*)()> commands = {
      {QStringLiteral("ChangeUser"), &MainForm::ToChangeUser},
      {QStringLiteral("Backup"), &MainForm::ToBackup},
      {QStringLiteral("Restore"), &MainForm::ToRestore},
      {QStringLiteral("Upgrade"), &MainForm::ToUpgrade}};
  auto it = commands.find(key);
  if (it != commands.end()) (this->*(it->second))();
}

}  // namespace lexmain
