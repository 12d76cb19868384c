/*
 * Builds a hidden widget's popup menu of named actions, each wired to a member command, and runs
 * those commands against the word window and the process-wide flasher state. Actions are kept in a
 * name-keyed map so updateChecks, run and the commands can find them, and popup and run refresh
 * every check mark from the settings before acting. The startup, book, range, degree, colour,
 * speed and help commands stop the word window's cycle timer first and restart it after. The two
 * book commands skip the restart when the change ends the program. The book, range, degree and
 * loop-order commands first call refusedInHandOver and do nothing in a hand-over run.
 */
#include "hidedform.h"

#include "engine/vcapi/vcapi.h"
#include "flasher/browseform.h"
#include "flasher/flasherdialogs.h"
#include "flasher/flasherstate.h"
#include "flasher/tdmain.h"
#include "flasher/texts.h"
#include "flasher/tipform.h"
#include "platform/services.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

namespace tidelex {

namespace {
int flip(int flag) { return ~flag; }  // -1 and 0 swap
}  // namespace

// QFontInfo reports the face actually matched for the word font, so the family set here is the one
// that is really drawn, while size, weight and slant stay as in the word font.
QFont fontDialogStart(const QFont& wordFont) {
  const QFontInfo shown(wordFont);
  QFont f = wordFont;
  f.setFamily(shown.family());
  // The dialog looks its start style up by name; without a style name it asks
  // for one in the program's language, which the installed faces do not use.
  const QString style = shown.styleName();
  // The style name is used only when its own bold and italic flags agree with the word font;
  // otherwise f keeps the word font's flags without a style name.
  if (!style.isEmpty() && QFontDatabase::bold(shown.family(), style) == wordFont.bold() &&
      QFontDatabase::italic(shown.family(), style) == wordFont.italic())
    f.setStyleName(style);
  return f;
}

// Creates the action, names it for lookup, connects its trigger to the member command through a
// pointer-to-member, and registers it under the name; a second add with the same name would
// replace the map entry.
QAction* HidedForm::add(QMenu* menu, const char* name, const QString& caption, void (HidedForm::*command)()) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QLatin1String(name));
  connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
  m_items[QLatin1String(name)] = a;
  return a;
}

// Builds the menu tree in display order, with range, position, layout and loop entries in
// submenus; the toggles are made checkable here, and their marks are set later by updateChecks.
HidedForm::HidedForm(BrowseForm& form) : m_form(form) {
  setObjectName(QStringLiteral("hidedForm"));
  menuMain = new QMenu(this);
  menuMain->setObjectName(QStringLiteral("menuMain"));
  QMenu* m = menuMain;
  add(m, "muStartup", QStringLiteral("启动设置"), &HidedForm::muStartup);
  add(m, "muBook", QStringLiteral("选择书本"), &HidedForm::muBook);
  add(m, "muSelectNotebook", QStringLiteral("选择笔记本"), &HidedForm::muSelectNotebook);
  m->addSeparator();
  add(m, "muPrev", QStringLiteral("上一个   Ctrl+Alt+ <-"), &HidedForm::muPrev);
  add(m, "muNext", QStringLiteral("下一个   Ctrl+Alt+ ->"), &HidedForm::muNext);
  add(m, "muPause", QStringLiteral("暂停/继续    Pause键"), &HidedForm::muPause);
  m->addSeparator();
  QMenu* range = m->addMenu(QStringLiteral("单词范围"));
  range->setObjectName(QStringLiteral("muRange"));
  add(range, "muRangeGroup", QStringLiteral("根据分组选择单词范围"), &HidedForm::muRangeGroup);
  add(range, "muRangeDate", QStringLiteral("根据日期选择单词范围"), &HidedForm::muRangeDate);
  range->addSeparator();
  add(range, "muDegree", QStringLiteral("指定陌生程度范围"), &HidedForm::muDegree);
  m->addSeparator();
  add(m, "muPreview", QStringLiteral("单词预览"), &HidedForm::muPreview);
  m->addSeparator();
  add(m, "muFrame", QStringLiteral("要有边框"), &HidedForm::muFrame)->setCheckable(true);
  add(m, "muColor", QStringLiteral("颜色搭配"), &HidedForm::muColor);
  add(m, "muFont", QStringLiteral("字体及大小"), &HidedForm::muFont);
  QMenu* pos = m->addMenu(QStringLiteral("位置"));
  pos->setObjectName(QStringLiteral("muPos"));
  add(pos, "muSubpos0", QStringLiteral("屏幕顶部"), &HidedForm::muSubpos0)->setCheckable(true);
  add(pos, "muSubpos1", QStringLiteral("屏幕底部"), &HidedForm::muSubpos1)->setCheckable(true);
  add(pos, "muSubpos2", QStringLiteral("浮动位置"), &HidedForm::muSubpos2)->setCheckable(true);
  QMenu* layout = m->addMenu(QStringLiteral("排列方式"));
  layout->setObjectName(QStringLiteral("muLayout"));
  add(layout, "muTwoLine", QStringLiteral("分两行显示"), &HidedForm::muTwoLine)->setCheckable(true);
  layout->addSeparator();
  add(layout, "muPronbefore", QStringLiteral("解释在音标前面"), &HidedForm::muPronbefore)->setCheckable(true);
  m->addSeparator();
  add(m, "muSpeed", QStringLiteral("速度设定"), &HidedForm::muSpeed);
  QMenu* loop = m->addMenu(QStringLiteral("循环方式"));
  loop->setObjectName(QStringLiteral("muLoop"));
  add(loop, "muDegreeLoop", QStringLiteral("陌生程度越高出现次数越多"), &HidedForm::muDegreeLoop)->setCheckable(true);
  loop->addSeparator();
  add(loop, "muLoopInTurn", QStringLiteral("按照顺序循环"), &HidedForm::muLoopInTurn)->setCheckable(true);
  add(loop, "muLoopRandom", QStringLiteral("随机循环"), &HidedForm::muLoopRandom)->setCheckable(true);
  m->addSeparator();
  add(m, "muDelay", QStringLiteral("词义缓出"), &HidedForm::muDelay)->setCheckable(true);
  add(m, "muUpcase", QStringLiteral("单词大写"), &HidedForm::muUpcase)->setCheckable(true);
  add(m, "muSound", QStringLiteral("单词发声"), &HidedForm::muSound)->setCheckable(true);
  add(m, "muDispDegree", QStringLiteral("显示陌生程度"), &HidedForm::muDispDegree)->setCheckable(true);
  add(m, "muProgress", QStringLiteral("显示进度"), &HidedForm::muProgress)->setCheckable(true);
  m->addSeparator();
  add(m, "muTopmost", QStringLiteral("总在最前面"), &HidedForm::muTopmost)->setCheckable(true);
  m->addSeparator();
  add(m, "muHelp", QStringLiteral("帮助"), &HidedForm::muHelp);
  m->addSeparator();
  add(m, "muHide", QStringLiteral("隐藏/重现   Ctrl+F11"), &HidedForm::muHide);
  m->addSeparator();
  add(m, "muExit", QStringLiteral("退出"), &HidedForm::muExit);
}

QAction* HidedForm::item(const QString& name) const {
  auto it = m_items.find(name);
  return it == m_items.end() ? nullptr : it->second;
}

void HidedForm::updateChecks() {
  const FlasherSettings& s = flasher().set;
  // mark dereferences item() without a null check, so every name passed here must be one
  // registered in the constructor.
  auto mark = [&](const char* name, bool on) { item(QLatin1String(name))->setChecked(on); };
  mark("muFrame", s.Frame != 0);
  // Exactly one position item is checked, the one whose index equals Position; for example,
  // Position 2 checks only muSubpos2.
  for (int i = 0; i < 3; ++i) item(QStringLiteral("muSubpos%1").arg(i))->setChecked(s.Position == i);
  mark("muTwoLine", s.TwoLines != 0);
  mark("muPronbefore", s.Pronbefore != 0);
  mark("muDegreeLoop", s.DegreeLoop != 0);
  mark("muLoopInTurn", s.LoopInTurn != 0);
  // Both loop-order marks come from LoopInTurn: nonzero checks the in-turn item and zero checks
  // the random one, so the two marks always show opposite states.
  mark("muLoopRandom", s.LoopInTurn == 0);
  mark("muDelay", s.DelayMean != 0);
  mark("muUpcase", s.Uppercase != 0);
  mark("muSound", s.Sound != 0);
  mark("muDispDegree", s.DispDegree != 0);
  mark("muProgress", s.DispProgress != 0);
  mark("muTopmost", s.Topmost != 0);
}

void HidedForm::popup(const QPoint& at) {
  updateChecks();
  // exec blocks until the menu closes, and the chosen command runs inside it.
  menuMain->exec(at);
}

// An unknown name does nothing; a known item has its marks refreshed and is then triggered, so its
// command runs as it would from the menu.
void HidedForm::run(const QString& name) {
  if (QAction* a = item(name)) {
    updateChecks();
    a->trigger();
  }
}

void HidedForm::timerOff() { m_form.cycle().stopTimer(); }
void HidedForm::timerOn() { m_form.cycle().startTimer(); }

// The timer is stopped around the message so the word does not change while the refusal is up;
// every caller returns at once on true.
bool HidedForm::refusedInHandOver() {
  if (!flasher().handOverRun()) return false;
  timerOff();
  lexor::messages().show(texts::kHandOverRefusal);
  timerOn();
  return true;
}

// EndProgram hands the word window to EndAtOnce, and Changed only refreshes the range tip; each
// caller decides for itself whether to restart the timer.
void HidedForm::applyListChange(int change) {
  switch (static_cast<ListChange>(change)) {
    case ListChange::EndProgram: EndAtOnce(m_form); break;
    case ListChange::Changed: m_form.setRangeTip(flasher().lists.RangeTip()); break;
    case ListChange::Unchanged: break;
  }
}

void HidedForm::muStartup() {
  timerOff();
  runStartupForm(&m_form);
  timerOn();
}

void HidedForm::muBook() {
  if (refusedInHandOver()) return;
  timerOff();
  // The false argument makes ChangeBook choose a book, where muSelectNotebook passes true for a
  // notebook.
  const ListChange r = flasher().lists.ChangeBook(*flasher().chooser, false);
  applyListChange(int(r));
  // The timer stays off when the change ends the program, because the window is being ended.
  if (r != ListChange::EndProgram) timerOn();
}

void HidedForm::muSelectNotebook() {
  if (refusedInHandOver()) return;
  timerOff();
  const ListChange r = flasher().lists.ChangeBook(*flasher().chooser, true);
  applyListChange(int(r));
  if (r != ListChange::EndProgram) timerOn();
}

void HidedForm::muPrev() {
  // At the first word (ListCursor 0) this does nothing; otherwise it sends the Left key to the
  // cycle, as a keypress would.
  if (flasher().lists.ListCursor > 0) m_form.cycle().keyDown(corvex::vk::Left);
}

void HidedForm::muNext() { m_form.cycle().changeWordNow(); }

void HidedForm::muPause() { m_form.cycle().togglePause(); }

void HidedForm::muRangeGroup() {
  if (refusedInHandOver()) return;
  timerOff();
  // Only a Changed result shows the new words at once and refreshes the tip; on any other result
  // the current word stays, and the timer resumes in both cases.
  if (flasher().lists.ChooseGroupRange(*flasher().chooser) == ListChange::Changed) {
    m_form.showWordsNow();
    m_form.setRangeTip(flasher().lists.RangeTip());
  }
  timerOn();
}

void HidedForm::muRangeDate() {
  // A notebook has no date range, so NotebookMode -1 gets its message before the hand-over check,
  // and the timer is never stopped.
  if (flasher().lists.NotebookMode == -1) {
    lexor::messages().show(texts::kNoDateForNotebook);
    return;
  }
  if (refusedInHandOver()) return;
  timerOff();
  if (flasher().lists.ChooseDateRange(*flasher().chooser) == ListChange::Changed) {
    m_form.showWordsNow();
    m_form.setRangeTip(flasher().lists.RangeTip());
  }
  timerOn();
}

void HidedForm::muDegree() {
  if (refusedInHandOver()) return;
  timerOff();
  runDegreeForm(m_form);
  timerOn();
}

// The preview runs without stopping the timer, unlike the other dialogs here.
void HidedForm::muPreview() { runPreviewForm(m_form); }

void HidedForm::muFrame() {
  FlasherSettings& s = flasher().set;
  // Flips the flag, mirrors it in the mark, and applies the frame to the word window at once.
  s.Frame = flip(s.Frame);
  item(QStringLiteral("muFrame"))->setChecked(s.Frame != 0);
  m_form.applyFrame(s.Frame != 0);
}

void HidedForm::muColor() {
  timerOff();
  runColorForm(m_form);
  timerOn();
}

void HidedForm::muFont() {
  FlasherSettings& s = flasher().set;
  // The dialog starts from the face that is really drawn, so pressing OK without changes keeps the
  // same font.
  const QFont initial = fontDialogStart(m_form.piBrowse->font());
  const std::optional<QFont> chosen = lexor::dialogs().chooseFont(&m_form, initial);
  if (!chosen) return;  // cancelled: nothing changes
  s.FontName = chosen->family();
  // A font without a point size (pointSizeF not above 0) keeps the old size; otherwise the size is
  // rounded, so 10.5 becomes 11.
  s.FontSize = qRound(chosen->pointSizeF() > 0 ? chosen->pointSizeF() : double(s.FontSize));
  // Bold and italic are stored as -1/0 flags, like the other toggles.
  s.FontItalic = chosen->italic() ? -1 : 0;
  s.FontBold = chosen->bold() ? -1 : 0;
  // The new font can change the window's extent, so the position is recomputed before the repaint.
  m_form.applyFont();
  m_form.HandleFormPosition();
  m_form.piBrowse->update();
}

void HidedForm::muSubpos0() { subpos(0); }
void HidedForm::muSubpos1() { subpos(1); }
void HidedForm::muSubpos2() { subpos(2); }

void HidedForm::subpos(int i) {
  FlasherSettings& s = flasher().set;
  // Docking at the top or bottom needs the desktop's support; when it is refused, the reason is
  // shown and updateChecks returns the marks to the unchanged Position, undoing the toggle the
  // click made.
  if (i != 2 && !lexor::desktop().canDock()) {
    lexor::messages().show(lexor::desktop().reason());
    updateChecks();
    return;
  }
  // The work area is restored before any new place is applied, whatever the chosen place is.
  m_form.SetWorkAreaToOriginal();
  if (i == 0 || i == 1) {
    // At the top or bottom, two-line mode is switched off and the window laid out again before
    // Position changes.
    if (s.TwoLines == -1) {
      s.TwoLines = 0;
      m_form.HandleFormPosition();
    }
    // The floating place stays the learner's (DefaultFormx, DefaultFormy, set
    // by the last drag), not where a long word had moved the window.
    s.Position = i;
  } else {
    s.Position = 2;
  }
  m_form.HandleFormPosition();
  // Only the chosen item stays checked; for example, i = 1 leaves muSubpos0 and muSubpos2
  // unchecked.
  for (int k = 0; k < 3; ++k) item(QStringLiteral("muSubpos%1").arg(k))->setChecked(k == i);
}

void HidedForm::muTwoLine() {
  FlasherSettings& s = flasher().set;
  // Two lines are allowed only at Position 2; at any other place the message is shown and TwoLines
  // stays unchanged.
  if (s.Position != 2) {
    lexor::messages().show(texts::kTwoLinesOnlyFloating);
    return;
  }
  s.TwoLines = flip(s.TwoLines);
  item(QStringLiteral("muTwoLine"))->setChecked(s.TwoLines != 0);
  m_form.HandleFormPosition();
  m_form.piBrowse->update();
}

void HidedForm::muPronbefore() {
  FlasherSettings& s = flasher().set;
  s.Pronbefore = flip(s.Pronbefore);
  item(QStringLiteral("muPronbefore"))->setChecked(s.Pronbefore != 0);
  m_form.HandleFormPosition();
  m_form.piBrowse->update();
}

void HidedForm::muSpeed() {
  timerOff();
  runSpeedForm(m_form);
  timerOn();
}

void HidedForm::muDegreeLoop() {
  FlasherSettings& s = flasher().set;
  s.DegreeLoop = flip(s.DegreeLoop);
  // The lists keep their own copy of DegreeLoop, so both copies are updated together.
  flasher().lists.DegreeLoop = s.DegreeLoop;
  item(QStringLiteral("muDegreeLoop"))->setChecked(s.DegreeLoop != 0);
}

void HidedForm::muLoopInTurn() {
  if (refusedInHandOver()) return;
  // The two loop marks are exclusive, so both are set by hand, and the lists are then reordered
  // with the same -1 (in turn) or 0 (random) value.
  flasher().set.LoopInTurn = -1;
  item(QStringLiteral("muLoopInTurn"))->setChecked(true);
  item(QStringLiteral("muLoopRandom"))->setChecked(false);
  flasher().lists.ChangeLoopOrder(-1);
}

void HidedForm::muLoopRandom() {
  if (refusedInHandOver()) return;
  flasher().set.LoopInTurn = 0;
  item(QStringLiteral("muLoopInTurn"))->setChecked(false);
  item(QStringLiteral("muLoopRandom"))->setChecked(true);
  flasher().lists.ChangeLoopOrder(0);
}

void HidedForm::muDelay() {
  FlasherSettings& s = flasher().set;
  // Any value other than -1 turns on as -1, and -1 turns off to 0; the cycle keeps its own copy of
  // the flag.
  s.DelayMean = s.DelayMean != -1 ? -1 : 0;
  m_form.cycle().DelayMean = s.DelayMean;
  item(QStringLiteral("muDelay"))->setChecked(s.DelayMean != 0);
}

void HidedForm::muUpcase() {
  FlasherSettings& s = flasher().set;
  s.Uppercase = s.Uppercase != -1 ? -1 : 0;
  // The flag is passed to the engine as well, and then the word is repainted and the window laid
  // out again.
  corvex::vcSetBsrUprFlag(s.Uppercase);
  item(QStringLiteral("muUpcase"))->setChecked(s.Uppercase != 0);
  m_form.piBrowse->update();
  m_form.HandleFormPosition();
}

void HidedForm::muSound() {
  FlasherSettings& s = flasher().set;
  s.Sound = flip(s.Sound);
  item(QStringLiteral("muSound"))->setChecked(s.Sound != 0);
}

void HidedForm::muDispDegree() {
  FlasherSettings& s = flasher().set;
  // DispDegree uses 1 for on, unlike the -1 flags; the degree label is cleared on every toggle
  // before the repaint.
  s.DispDegree = s.DispDegree != 0 ? 0 : 1;
  m_form.cycle().DispDegree = s.DispDegree;
  item(QStringLiteral("muDispDegree"))->setChecked(s.DispDegree != 0);
  m_form.lbDegree->clear();
  m_form.piBrowse->update();
}

void HidedForm::muProgress() {
  FlasherSettings& s = flasher().set;
  // Also uses 1 for on; the progress labels are shown or hidden and then placed again.
  s.DispProgress = s.DispProgress == 0 ? 1 : 0;
  item(QStringLiteral("muProgress"))->setChecked(s.DispProgress != 0);
  m_form.showProgressLabels(s.DispProgress != 0);
  m_form.placeProgressLabels();
}

void HidedForm::muTopmost() {
  FlasherSettings& s = flasher().set;
  // The new -1/0 value is applied to the window at once, as well as to the mark.
  s.Topmost = s.Topmost != -1 ? -1 : 0;
  m_form.SetFormTopmost(s.Topmost);
  item(QStringLiteral("muTopmost"))->setChecked(s.Topmost != 0);
}

void HidedForm::muHelp() {
  timerOff();
  // Marks the help as opened from the menu. The tip form then runs with the program folder as the
  // current directory, and the user's folder is restored afterwards; with no AppPath the directory
  // is left as it is.
  flasher().TipFromMenu = -1;
  const QString userFolder = QDir::currentPath();
  if (!flasher().AppPath.isEmpty()) QDir::setCurrent(flasher().AppPath);
  runTipForm(&m_form);
  QDir::setCurrent(userFolder);
  timerOn();
}

// This item only shows a hint message; it does not hide the window itself.
void HidedForm::muHide() { lexor::messages().show(texts::kHideHint); }

void HidedForm::muExit() {
  // Exiting is set before the word window closes, so code that runs during the close can see that
  // it is an exit from the menu.
  flasher().Exiting = -1;
  m_form.close();
}

}  // namespace tidelex
