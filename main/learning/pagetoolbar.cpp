/*
 * Runs the commands of the page-learning toolbar. A static button table drives buildPageToolbar,
 * and Toolbar1_ButtonClick sends each key to one command procedure. The commands reach the window
 * only through PageToolbarHost and pass their data through globals(). The range commands set
 * WordListSource, ListPageCount and usually RangeCancelled before askRange, then use the range
 * that the dialog leaves behind. Focus review becomes available only after an opener is
 * registered, and every dispatch checks availability again.
 */
#include "main/learning/pagetoolbar.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/modiwordform.h"
#include "main/learning/printmodeform.h"
#include "main/learning/printwordform.h"
#include "main/learning/recordexport.h"
#include "main/learning/reportform.h"
#include "main/learning/searchform.h"
#include "main/learning/whatnewform.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QToolBar>

namespace lexmain {
namespace {

constexpr int kStateField = 9;     // page record: state (1 not learned, 3 being learned)
constexpr int kBookmarkField = 8;  // page record: bookmark (5 set, 6 not)
constexpr char kPrintFailed[] = "打印文件生成错误.";
constexpr char kNoContrastSound[] =
    "跟读对比必须使用真人的单词发音。您的声卡驱动程序不对或没有放光盘，不能跟读对比。";

// Created on first use and empty until setFocusReviewOpener stores a function; while it is empty,
// pageToolbarKeyAvailable reports Focus as unavailable.
std::function<void()>& focusReviewOpener() {
  static std::function<void()> opener;
  return opener;
}

}  // namespace

// The vector order is the left-to-right button order; only Uppercase and Bookmark are checkable,
// and separators follow Focus, Report and Bookmark.
const std::vector<ToolbarButton>& pageToolbarButtons() {
  static const std::vector<ToolbarButton> buttons{
      {"Browse", "自动浏览", false, false}, {"ThinkMean", "词义回想", false, false},
      {"Spell", "拼写练习", false, false},  {"Contrast", "跟读对比", false, false},
      {"Focus", "重点记忆", false, true},   {"BatCard", "批量制卡", false, false},
      {"Record", "单词录音", false, false}, {"Print", "单词打印", false, false},
      {"Modify", "修改单词", false, false}, {"Search", "查找单词", false, false},
      {"Report", "进度报告", false, true},  {"Uppercase", "单词大写", true, false},
      {"Bookmark", "放书签", true, true},   {"Return", "返回", false, false}};
  return buttons;
}

// Enabled states are computed when the toolbar is built or attached, so registering an opener
// later does not by itself enable a button that already exists.
void setFocusReviewOpener(std::function<void()> opener) { focusReviewOpener() = std::move(opener); }

// Browse and Contrast depend on registered area commands, and Focus depends on a stored opener;
// any other key, including one not in the table, counts as available.
bool pageToolbarKeyAvailable(const QString& key) {
  if (key == QLatin1String("Browse")) return hasAreaCommand(QStringLiteral("BrowseForm"));
  if (key == QLatin1String("Contrast")) return hasAreaCommand(QStringLiteral("WaveForm"));
  if (key == QLatin1String("Focus")) return bool(focusReviewOpener());
  return true;
}

void buildPageToolbar(QToolBar& bar) {
  bar.setObjectName(QStringLiteral("Toolbar1"));
  bar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (const auto& b : pageToolbarButtons()) {
    QAction* a = bar.addAction(QString::fromUtf8(b.caption));
    a->setObjectName(QLatin1String(b.key));
    a->setCheckable(b.check);
    a->setEnabled(pageToolbarKeyAvailable(QLatin1String(b.key)));
    if (b.separator) bar.addSeparator();
  }
}

// Availability is checked here as well as on the buttons, because keys also arrive from the
// window's handler. "mivo" has no button but is still dispatched, and an unknown key does nothing.
void Toolbar1_ButtonClick(PageToolbarHost& host, const QString& key, bool checked) {
  if (!pageToolbarKeyAvailable(key)) return;
  if (key == QLatin1String("ThinkMean")) host.ToggleRecall();
  else if (key == QLatin1String("Spell")) host.ToggleSpelling();
  else if (key == QLatin1String("Contrast")) StartContrast(host);
  else if (key == QLatin1String("Focus")) FocusReview(host);
  else if (key == QLatin1String("Browse")) StartBrowsing(host);
  else if (key == QLatin1String("BatCard")) BatchMakeCards(host);
  else if (key == QLatin1String("Record")) host.popupRecordMenu();
  else if (key == QLatin1String("Print")) PrintPages(host);
  else if (key == QLatin1String("Modify")) ModifyCurrentWord(host);
  else if (key == QLatin1String("Search")) OpenWordSearch(host);
  else if (key == QLatin1String("Report")) ShowProgressReport(host);
  else if (key == QLatin1String("Uppercase")) SetUppercase(host, checked);
  else if (key == QLatin1String("Bookmark")) SetBookmark(checked);
  else if (key == QLatin1String("Return")) ReturnToMain(host);
  else if (key == QLatin1String("mivo")) StartDictionaryProgram();
}

// Only pages in state 3 within the first BookPageCount records are collected. With none,
// WhatNewForm is shown and the window stays open. Otherwise the list goes into ReviewPages, the
// window saves and closes, and only then is the opener called, so the review starts from saved
// records.
void FocusReview(PageToolbarHost& host) {
  auto& g = globals();
  std::vector<std::int32_t> pages;
  for (int p = 0; p < g.BookPageCount && p < int(g.PageTags.size()); ++p)
    if (g.PageTags[p][kStateField] == 3) pages.push_back(p);
  if (pages.empty()) {
    WhatNewForm form(host.hostWindow());
    lexor::dialogs().exec(form);
    return;
  }
  g.ReviewPages = pages;
  g.ReviewPageCount = int(pages.size());
  host.saveAndClose();
  if (focusReviewOpener()) focusReviewOpener()();
}

// With no audio or no sound files, only the message is shown and the range dialog is never opened.
void StartContrast(PageToolbarHost& host) {
  auto& g = globals();
  if (g.AudioReady == 0 || g.SoundFilesReady == 0) {
    lexor::messages().show(QString::fromUtf8(kNoContrastSound));
    return;
  }
  g.WordListSource = QStringLiteral("NewWords");
  g.ListPageCount = g.BookPageCount;
  if (!host.askRange(QString(), QString(), QString())) return;
  runAreaCommand(QStringLiteral("WaveForm"));
}

// If the range is cancelled or holds no words, the window is never hidden. The note text is kept
// across the browse run and put back before the page is redrawn.
void StartBrowsing(PageToolbarHost& host) {
  auto& g = globals();
  g.WordListSource = QStringLiteral("NewWords");
  g.ListPageCount = g.BookPageCount;
  g.RangeCancelled = 0;
  if (!host.askRange(QString(), QString(), QString()) || g.RangeWordCount <= 0) return;
  const QString note = g.CurNoteText;
  QWidget* window = host.hostWindow();
  window->hide();
  runAreaCommand(QStringLiteral("BrowseForm"));
  window->show();
  g.CurNoteText = note;
  host.DisplayPage();
}

// GroupLastPage of -1 means the whole book is open rather than a group, which picks the caption.
// The card making and count refresh run right after the box dialog.
void BatchMakeCards(PageToolbarHost& host) {
  host.askCardBox(globals().GroupLastPage == -1 ? QStringLiteral("把本书所有单词制成卡片。")
                                                : QStringLiteral("将本分组所有单词制成卡片。"));
  host.MakeCardsOfPages();
  host.refreshCardCounts();
}

// Order: range dialog, then print-mode dialog, then either a word list file (mode 0, with its own
// file dialog) or a real-card print file. A result of -3 is reported as failure. On success, mode
// 0 may look for WordPad, and the other modes start the card printer.
void PrintPages(PageToolbarHost& host) {
  auto& g = globals();
  g.WordListSource = QStringLiteral("NewWords");
  g.ListPageCount = g.BookPageCount;
  g.RangeCancelled = 0;
  if (!host.askRange(QStringLiteral("要打印多少页？"), QStringLiteral("请输入要打印的页数:"),
                     QStringLiteral("打印当前页及后面所有页")))
    return;
  // Preset so that a mode dialog closed without a choice reads as a cancel.
  g.PrintMode = -1;
  {
    PrintModeForm mode(host.hostWindow());
    lexor::dialogs().exec(mode);
  }
  if (g.PrintMode == -1) return;
  int r = 0;
  if (g.PrintMode == 0) {
    {
      PrintWordForm words(host.hostWindow());
      words.setProperty("Tag", QStringLiteral("Page"));
      lexor::dialogs().exec(words);
    }
    if (g.PrintCancelled != 0 || g.PrintFileName.isEmpty()) return;
    // The word positions are fetched only after the file dialog succeeds, so a cancel there builds
    // no list.
    g.WordList = RangeBookPositions();
    r = corvex::vcCreatePrintFile(lexor::toGbk(g.PrintFileName), g.WordList, g.PrintArrange);
  } else {
    g.WordList = RangeBookPositions();
    r = corvex::vcCreateRealCardPrintFile(g.WordList);
  }
  // Cleared before the result check, so the list is dropped on success and on failure alike.
  g.WordList.clear();
  if (r == -3) {
    lexor::messages().show(QString::fromUtf8(kPrintFailed), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    return;
  }
  if (g.PrintMode == 0) {
    if (g.OpenInWordpad == -1) {
      const corvex::VcReport report = corvex::vcFindWordpad(lexor::toGbk(g.PrintFileName));
      // Each message in the returned report is shown in order, with its own title.
      for (const auto& m : report.messages) lexor::messages().show(m.text, lexor::MsgButtons::Ok, lexor::MsgIcon::None, m.title);
    }
  } else {
    StartCardPrinter();
  }
}

// The word number is the first position on the page plus the row, e.g. PageFirstPos 14 and row 3
// give word 17. A number outside BookIndex returns before the dialog opens.
void ModifyCurrentWord(PageToolbarHost& host) {
  auto& g = globals();
  const int row = host.currentRow();
  g.ModifyWordNum = g.PageFirstPos + row;
  if (g.ModifyWordNum < 0 || g.ModifyWordNum >= int(g.BookIndex.size())) return;
  {
    ModiWordForm form(host.hostWindow());
    lexor::dialogs().exec(form);
  }
  // After the edit, the row's stored position is read again from BookIndex, so the repaint shows
  // the modified word; rows are 0..6.
  if (row >= 0 && row < 7) g.RowWordPos[row] = g.BookIndex[g.ModifyWordNum];
  host.repaintCurrentRow();
}

void OpenWordSearch(PageToolbarHost& host) {
  SearchForm form(host, QStringLiteral("Word"), host.hostWindow());
  lexor::dialogs().exec(form);
}

// Full pages count 7 words and the last page counts what remains. For example, 45 words on 7 pages
// give 45 - 49 + 7 = 3 on the last page. Pages in state 1 are skipped.
std::int32_t GetTotalLearnedWords() {
  auto& g = globals();
  std::int32_t total = 0;
  for (int p = 0; p < g.BookPageCount && p < int(g.PageTags.size()); ++p) {
    if (g.PageTags[p][kStateField] == 1) continue;
    total += p == g.BookPageCount - 1 ? g.BookWordCount - 7 * g.BookPageCount + 7 : 7;
  }
  return total;
}

// The tag of book word k sits at WordTags[100 + k]. The loop stops at the end of WordTags, and
// degrees outside 0..5 are not counted.
std::array<std::int32_t, 6> degreeCounts() {
  auto& g = globals();
  std::array<std::int32_t, 6> counts{};
  for (int k = 0; k < g.BookWordCount && 100 + k < int(g.WordTags.size()); ++k) {
    const int d = corvex::vcGetPriority(g.WordTags[100 + k]);
    if (d >= 0 && d <= 5) ++counts[d];
  }
  return counts;
}

void ShowProgressReport(PageToolbarHost& host) {
  auto& g = globals();
  const auto counts = degreeCounts();
  ReportForm form(host.hostWindow());
  form.lbTotal->setText(QString::number(g.BookWordCount));
  form.lbLearned->setText(QString::number(GetTotalLearnedWords()));
  for (int i = 0; i < 6; ++i) form.lbDegree[i]->setText(QString::number(counts[i]));
  lexor::dialogs().exec(form);
}

void SetUppercase(PageToolbarHost& host, bool pressed) {
  // The flag is passed as -1 when pressed and 0 when released.
  corvex::vcSetUpperCaseFlag(pressed ? -1 : 0);
  host.repaintRowWords();
}

void SetBookmark(bool pressed) {
  auto& g = globals();
  // A current page outside PageTags is ignored; only the in-memory record changes here.
  if (g.CurPage >= 0 && g.CurPage < int(g.PageTags.size())) g.PageTags[g.CurPage][kBookmarkField] = pressed ? 5 : 6;
}

void ReturnToMain(PageToolbarHost& host) { host.saveAndClose(); }

// The working directory is switched to AppPath only for the start and then restored. A return of
// 31 or less is treated as a failed start.
void StartDictionaryProgram() {
  const QString back = QDir::currentPath();
  QDir::setCurrent(globals().AppPath);
  if (corvex::vcStartMivo() <= 31) lexor::messages().show(cannotStartMessage(QStringLiteral("mivo2001.exe")));
  QDir::setCurrent(back);
}

}  // namespace lexmain
