/*
 * The constructor builds the window, then loadBook uses the corvex engine to open the current
 * book's library, page and word tags, and index into globals(). It fits the tags to the index,
 * picks the start page, and shows it. DisplayPage lays out up to seven rows from CurPage*7,
 * filling RowWordPos from BookIndex and degrees from WordTags; the paint and mouse handlers read
 * those rows. SaveLearning writes both tag files in one call. FormUnload, reached from closeEvent
 * or the destructor, saves the note and may ask about unsaved work. It then writes a changed
 * index, closes the engine files and clears the shared arrays; m_loaded keeps a failed load from
 * writing anything.
 */
#include "pageform.h"
#include "whatnewform.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/lexorwordfont.h"
#include "main/shell/shellforms.h"
#include "main/shell/vantorcommon.h"
#include "makecardsform.h"
#include "pagelogic.h"
#include "closequestion.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "usernotes.h"
#include "wordrows.h"
#include "worddetailpanel.h"

#include <QTimer>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

namespace lexmain {
namespace {

// Messages have only an OK button; the icon is Error unless given.
void errorBox(const char* text, lexor::MsgIcon icon = lexor::MsgIcon::Error) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}

}  // namespace


PageForm::PageForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PageForm"));
  setAttribute(Qt::WA_QuitOnClose, false);
  buildWindow();
  // False when any open step failed; the window is still built, but saving and index writing are
  // skipped.
  m_loaded = loadBook();
  // The tips of first learning, once the window is up.
  if (m_loaded)
    QTimer::singleShot(300, this, [this] {
      if (isVisible()) TimerHint_Timer(this);
    });
}

// The destructor's unload cannot choose to stay. After closeEvent has unloaded, m_unloaded makes
// this call do nothing.
PageForm::~PageForm() { FormUnload(); }

QAction* PageForm::toolButton(const QString& key) const {
  return Toolbar1 ? Toolbar1->findChild<QAction*>(key) : nullptr;
}

// Panels 1 to 4 map to m_status[0] to m_status[3]; any other number reads as empty and sets
// nothing.
QString PageForm::statusText(int panel) const {
  return panel >= 1 && panel <= 4 ? m_status[panel - 1]->text() : QString();
}

void PageForm::setStatusText(int panel, const QString& text) {
  if (panel >= 1 && panel <= 4) m_status[panel - 1]->setText(text);
}

std::string PageForm::wordAt(int pos) const { return bookWord(pos); }

void PageForm::speak(const QString& word) { SpeakWord(word); }

// ---------------------------------------------------------------- loading

bool PageForm::loadBook() {
  auto& g = globals();
  NoteHasFocus = 0;
  NoteChanged = 0;
  // No font chosen yet (the main window fills the font variables when it
  // loads): the designed word font stays.
  if (!g.WordFontName.isEmpty() && g.WordFontSize > 0) ApplyWordFont(*this, kRows);
  SetProductCaption(*this);
  cardBox->readSettings();
  ckAutoInc->setChecked(GetUserSetting(QStringLiteral("NewWordSpellAutoInc"), QStringLiteral("0")).trimmed().toInt() != 0);
  // The setting is kept per book, under the book file name followed by GroupPageNum, with 5 as the
  // default.
  g.PagesPerGroup = sanePagesPerGroup(GetUserSetting(g.CurBookFile + QStringLiteral("GroupPageNum"), QStringLiteral("5")));
  g.BookIndexDirty = 0;
  CurRow = 0;
  g.NewLearnedPages = 0;
  CurDetailTab = 1;
  corvex::vcShowGrade(g.ShowGradeFlag);
  OpenUserNoteDb();

  const std::string book = lexor::toGbk(g.CurBookFile);
  g.BookLibEnd = corvex::vcOpenBookLib(book);
  // On -1 nothing else is opened and m_loaded stays false.
  if (g.BookLibEnd == -1) {
    lexor::messages().show(QStringLiteral("词库文件打开错误."));
    return false;
  }
  SpellingOn = RecallOn = ToolRunActive = DegreeMenuOpen = DegreeMenuPending = 0;
  ChosenDegree = -1;
  corvex::vcSetUpperCaseFlag(0);
  // LoadPageAndWordTags shows its own message before returning 0.
  if (!LoadPageAndWordTags()) return false;

  const int words = corvex::vcOpenBookIdxAndReturnNum(book);
  if (words == -1) {
    errorBox("本书的索引文件打开错误.", lexor::MsgIcon::Warning);
    return false;
  }
  g.BookIndex.assign(static_cast<std::size_t>(words), 0);
  // On a read error the index file is closed before the message.
  if (corvex::vcReadBookIndex(g.BookIndex) == -2) {
    corvex::vcCloseBookIdx();
    errorBox("本书的索引文件读错误.", lexor::MsgIcon::Warning);
    return false;
  }
  // The tag load already matched the tags to this index; should the index
  // have changed in between, the arrays follow it so no row reads past them.
  if (words != g.BookWordCount) {
    g.BookWordCount = words;
    g.WordTags.resize(corvex::kTagHeaderLongs + static_cast<std::size_t>(words), 0);
  }
  const int pages = corvex::pagesForWords(words);
  if (pages != g.BookPageCount) {
    // PageTags keeps one record past the last page (SaveLearning stores the current page there);
    // it is carried to the end of the resized array.
    const PageRecord stop = g.PageTags.empty() ? toPageRecord(corvex::PageTag{}) : g.PageTags.back();
    g.PageTags.resize(static_cast<std::size_t>(pages), toPageRecord(corvex::PageTag{}));
    g.PageTags.push_back(stop);
    g.BookPageCount = pages;
  }
  cardBox->refreshCounts();

  // A group is set by another window before opening; -1, restored by FormUnload, means the whole
  // book.
  const bool group = g.GroupFirstPage >= 0;
  if (group) {
    // A group stored by an older plan may reach past a shrunk book.
    g.GroupLastPage = std::clamp(g.GroupLastPage, g.GroupFirstPage, std::max(g.BookPageCount - 1, 0));
    g.GroupFirstPage = std::min(g.GroupFirstPage, g.GroupLastPage);
    g.CurPage = g.GroupFirstPage;
    muTurnTo->setEnabled(false);
  } else {
    bool finished = false;
    // finished is set when no page is left to learn; the message shows, but the page is still
    // chosen.
    g.CurPage = wholeBookStartPage(g.PageTags, g.BookPageCount, finished);
    if (finished) errorBox("祝贺您,您已经学完这本书了.", lexor::MsgIcon::Information);
  }
  if (group) {
    // The scroll bar's range confines every page change, and DisplayPage clamps CurPage to it.
    hsPage->setRange(g.GroupFirstPage, g.GroupLastPage);
    hsPage->setPageStep(2);
  } else {
    hsPage->setRange(0, std::max(g.BookPageCount - 1, 0));
    hsPage->setPageStep(10);
  }
  hsPage->setSingleStep(1);
  setWindowTitle(QStringLiteral("澄心记 2003 - 单词初记 - [%1]   共 %2 页").arg(g.CurBookTitle).arg(g.BookPageCount));
  for (int row = 0; row < kRows; ++row) g.RowWordVisible[row] = 1;
  g.FormLoadOk = 1;
  LearningSaved = 0;
  // One entry per book word; -1 means its meaning is shown, and recall mode toggles entries
  // between -1 and 0.
  MeaningShown.assign(static_cast<std::size_t>(g.BookWordCount), -1);
  DisplayPage();
  CenterForm(*this);
  // On screens 800 pixels wide or less, the window moves to the top edge.
  if (QScreen* s = QGuiApplication::primaryScreen(); s && s->geometry().width() <= 800) move(x(), 0);
  // m_hidMain records that the main window was visible, so FormUnload shows it again only in that
  // case.
  if (forms().main && forms().main->isVisible()) {
    forms().main->hide();
    m_hidMain = true;
  }
  // MakeCardsOfPages takes this many words from the group's first page on.
  g.ListWordCount = group ? groupWordCount(g.GroupFirstPage, g.GroupLastPage, g.BookWordCount, g.BookPageCount)
                          : g.BookWordCount;
  g.StudyMode = 1;
  setStatusText(4, QStringLiteral("光标键切换当前单词和改陌生程度,回车键发音,空格切换单词祥解"));
  setStatusText(1, QStringLiteral("共%1页").arg(g.BookPageCount));
  return true;
}

int PageForm::LoadPageAndWordTags() {
  auto& g = globals();
  const std::string book = lexor::toGbk(g.CurBookFile);
  showBusy(true);
  auto fail = [](const char* text) {
    showBusy(false);
    errorBox(text);
    return 0;
  };
  {
    // The pages and the tags of one save, whatever the test centre saves
    // meanwhile (the lock is let go before any message shows).
    const corvex::BookFilesReadLock readLock(book);
    g.BookPageCount = corvex::vcGetBookPageNumAndOpenPageFile(book);
    // The word tags are opened only when the page file opened.
    if (g.BookPageCount >= 0) g.BookWordCount = corvex::vcOpenBookTagAndReturnNum(book);
  }
  if (g.BookPageCount < 0) return fail("页标志文件打开错误.");
  if (g.BookWordCount < 0) {
    corvex::vcClosePageTagFile();
    return fail("单词标志文件打开错误.");
  }
  // One tag for each page plus the trailing record.
  std::vector<corvex::PageTag> tags(static_cast<std::size_t>(g.BookPageCount) + 1);
  if (corvex::vcReadPageTagThenCloseIt(tags) == -2) {
    corvex::vcCloseBookTag();
    return fail("页标志文件打开错误.");
  }
  copyBack(tags, g.PageTags);
  g.WordTags.assign(corvex::kTagHeaderLongs + static_cast<std::size_t>(g.BookWordCount), 0);
  if (corvex::vcReadWordTagThenCloseTag(g.WordTags) == -2) return fail("单词标志文件打开错误.");
  showBusy(false);
  // The engine matched both files to the book's index; tell the user when
  // that changed them, since the next save makes it final.
  const auto tagFix = corvex::lastTagReconcile();
  const auto pageFix = corvex::lastPageReconcile();
  // When tags were only added and none dropped, the learner hears that words were appended. Any
  // other change reports the file and book counts of both files.
  if (!tagFix.surplus() && !pageFix.surplus() && (tagFix.added() || pageFix.added())) {
    // Words appended to a user book (by this user or another one sharing it):
    // the records of the words that were there stay as they are.
    const QString added = tagFix.added() ? QStringLiteral(" %1 个").arg(tagFix.added()) : QString();
    lexor::messages().show(
        QStringLiteral("本书新增了%1单词，已为新增的单词添加学习记录，原有的学习记录不变。").arg(added),
        lexor::MsgButtons::Ok, lexor::MsgIcon::Information);
  } else if (tagFix.added() || tagFix.surplus() || pageFix.added() || pageFix.surplus()) {
    lexor::messages().show(
        QStringLiteral("本书的学习记录与本书的单词数不一致，已按本书调整：单词标志记录 %1 个，本书 %2 个单词；页标志记录 %3 页，本书 %4 页。")
            .arg(tagFix.fileCount).arg(tagFix.bookCount).arg(pageFix.fileCount).arg(pageFix.bookCount),
        lexor::MsgButtons::Ok, lexor::MsgIcon::Information);
  }
  return 1;
}

// ---------------------------------------------------------------- drawing

QColor PageForm::degreeColour(int degree) const { return degreeTextColour(degree); }

int PageForm::measureMeaning(int pos) const { return meaningWidth(piMean[0]->font(), pos); }

void PageForm::paintWord(int row, QPainter& p) {
  const auto& g = globals();
  // Rows past the book's last word, or beyond row 6, draw nothing.
  if (g.PageFirstPos + row > g.BookWordCount - 1 || row > 6) return;
  const int pos = g.RowWordPos[row];
  // -1 draws the row blank: a word hidden by spelling practice, or no word.
  corvex::vcDispWord(g.RowWordVisible[row] == 1 && pos >= 0 ? pos : -1, p, 0, 2);
  if (row == CurRow) corvex::vcDrawUnderLine(p, QColor(0, 0, 255));
}

void PageForm::paintMean(int row, QPainter& p) {
  const auto& g = globals();
  if (g.PageFirstPos + row > g.BookWordCount - 1 || row > 6) return;
  const int pos = g.RowWordPos[row];
  const std::size_t word = static_cast<std::size_t>(g.PageFirstPos + row);
  // A word beyond MeaningShown counts as hidden.
  const bool shown = word < MeaningShown.size() && MeaningShown[word] == -1;
  if (shown && pos >= 0) {
    // The drawn width is kept for the right-click popup of long meanings.
    MeanWidth[row] = corvex::vcDispExplain(pos, p, m_offset[row], 2);
  } else {
    // A hidden meaning keeps its last width; only a shown row without a word drops to 0.
    if (shown) MeanWidth[row] = 0;
    corvex::vcDispExplain(-1, p, 0, 2);
  }
  if (row == CurRow) corvex::vcDrawUnderLine(p, QColor(0, 0, 255));
  // The asked row of spelling practice carries a red line until it moves on.
  if (SpellingOn == -1 && m_redLine && row == SpellRow) corvex::vcDrawUnderLine(p, QColor(255, 0, 0));
}

bool PageForm::wordHidden(int row) const {
  return SpellingOn == -1 && row >= 0 && row < kRows && globals().RowWordVisible[row] != 1;
}

void PageForm::refreshDetail() {
  const int pos = CurRow >= 0 && CurRow < kRows ? globals().RowWordPos[CurRow] : -1;
  emit currentWordChanged(pos >= 0 ? lexor::fromGbk(wordAt(pos)) : QString(), CurDetailTab);
}

void PageForm::paintPron(int row, QPainter& p) {
  const auto& g = globals();
  // An empty degree panel marks a row without a word; DisplayPage empties the panels past LastRow.
  if (row > 6 || pnDegree[row]->text().isEmpty()) return;
  // The phonetics would spell out a word the practice still asks for.
  if (wordHidden(row))
    corvex::vcDrawUnderLine(p, QColor(128, 128, 128));
  else
    corvex::vcDispPronun(g.RowWordPos[row], p, m_offset[row], 2);
  if (row == CurRow) corvex::vcDrawUnderLine(p, QColor(0, 0, 255));
}

void PageForm::repaintRow(int row) {
  piWord[row]->update();
  piMean[row]->update();
  Picture1[row]->update();
}

void PageForm::repaintCurrent() {
  piCurWord->update();
  piCurMean->update();
  piCurPron->update();
}

void PageForm::DisplayPage() {
  auto& g = globals();
  CurRow = 0;
  // A page set by another window may lie outside the range (before the group
  // in grouped learning); it is brought back into it.
  g.CurPage = std::clamp(g.CurPage, hsPage->minimum(), hsPage->maximum());
  // Seven words a page: page 3 starts at word 21.
  g.PageFirstPos = g.CurPage * 7;
  // LastRow is 6 on a full page. For example, 100 words on page 14 start at word 98, leaving 2
  // words, so LastRow is 1.
  LastRow = g.BookWordCount - g.PageFirstPos > 6 ? 6 : g.BookWordCount - g.PageFirstPos - 1;
  g.PageRowCount = LastRow + 1;
  for (int row = LastRow + 1; row < kRows; ++row) {
    g.RowWordPos[row] = -1;
    pnDegree[row]->setText(QString());
    pnDegree[row]->hide();
    MeanWidth[row] = 0;
    repaintRow(row);
  }
  for (int row = 0; row <= LastRow; ++row) {
    pnDegree[row]->show();
    m_offset[row] = 0;
    const int d = corvex::vcGetPriority(g.WordTags[corvex::kTagHeaderLongs + g.PageFirstPos + row]);
    setTextColour(pnDegree[row], degreeColour(d));
    setTextColour(piWord[row], degreeColour(d));
    // Spelling practice hides every word of a newly shown page.
    g.RowWordVisible[row] = SpellingOn == -1 ? 0 : 1;
    pnDegree[row]->setText(QString::number(d));
    g.RowWordPos[row] = g.BookIndex[g.PageFirstPos + row];
    // The width is measured only for a shown meaning; a hidden one keeps its earlier width.
    MeanWidth[row] = MeaningShown[g.PageFirstPos + row] == -1 ? measureMeaning(g.RowWordPos[row]) : MeanWidth[row];
    repaintRow(row);
  }
  if (QAction* mark = toolButton(QStringLiteral("Bookmark"))) mark->setChecked(g.PageTags[g.CurPage][8] == 5);
  {
    // Blocking the scroll bar's signals keeps the page change handlers from running while the
    // value is set.
    const QSignalBlocker block(hsPage);
    hsPage->setValue(g.CurPage);
  }
  setStatusText(2, pagePositionText(g.CurPage, g.PagesPerGroup));
  setStatusText(3, pageStateText(g.PageTags[g.CurPage]));
  if (SpellingOn == -1) {
    askSpellRow();
    MarkPageLearning();
    refreshDetail();
  }
  if (RecallOn == -1 || ToolRunActive == -1) MarkPageLearning();
  repaintCurrent();
  // Makes row 0 current; during spelling this returns at once, so the refreshDetail above covers
  // the detail panel.
  piWord_MouseDown(0, 1);
}

void PageForm::MarkPageLearning() {
  auto& g = globals();
  if (g.CurPage < 0 || g.CurPage >= static_cast<int>(g.PageTags.size())) return;
  // learnPages returns the number of pages newly marked; 0 (already learned) changes no status
  // text.
  if (learnPages(g.PageTags, g.CurPage, g.CurPage, lexor::clock().today()) == 0) return;
  g.NewLearnedPages += 1;
  setStatusText(4, newLearnedText(g.NewLearnedPages));
  setStatusText(3, QStringLiteral("本页正在学"));
}

void PageForm::LearnWholeGroup() {
  auto& g = globals();
  // Marks every page of the group at once and adds their count to the pages learned this time.
  const int marked = learnPages(g.PageTags, g.GroupFirstPage, g.GroupLastPage, lexor::clock().today());
  if (marked == 0) return;
  g.NewLearnedPages += marked;
  setStatusText(4, newLearnedText(g.NewLearnedPages));
  setStatusText(3, QStringLiteral("本页正在学"));
}

// ---------------------------------------------------------------- saving

void PageForm::SaveLearning() {
  auto& g = globals();
  if (!m_loaded) return;  // nothing was read, so nothing may be written
  g.StudyMode = 5;
  showBusy(true);
  corvex::vcCloseBookIdx();
  // The trailing record's slot 9 keeps the current page as a 16-bit value, so opening resumes
  // there.
  g.PageTags[g.BookPageCount][9] = static_cast<std::uint16_t>(static_cast<std::int16_t>(g.CurPage));
  auto tags = toPageTags(g.PageTags);
  // The turned tags are copied back, so the globals match what is written.
  corvex::vcTurnNewToOld(tags, g.BookPageCount);
  copyBack(tags, g.PageTags);
  const std::string book = lexor::toGbk(g.CurBookFile);
  // One transaction: a crash between the two files cannot lose the pages just learned.
  const bool failed = corvex::vcWriteWordTagAndPageFiles(book, g.WordTags, g.BookWordCount, tags) == -3;
  showBusy(false);
  if (failed) {
    errorBox("单词标志文件写错误.");
    errorBox("页标志文件写错误.");
  }
}

void PageForm::ReturnToMain() {
  // Set before close, so FormUnload does not ask about saving again.
  LearningSaved = 1;
  SaveLearning();
  close();
}

void PageForm::closeEvent(QCloseEvent* event) {
  // When the learner chooses to stay, the close is ignored and the window remains.
  if (!FormUnload(true)) {
    event->ignore();
    return;
  }
  event->accept();
  // The destructor then runs FormUnload again, which returns at once.
  deleteLater();
}

bool PageForm::FormUnload(bool mayStay) {
  if (m_unloaded) return true;
  auto& g = globals();
  // The note is saved before any question, and whatever the answer.
  saveNoteIfChanged();
  // Esc or the question's close box: the learner goes on learning.
  if (m_loaded && LearningSaved == 0 && g.FormLoadOk == 1 && !settleUnsavedWork(mayStay, [this] { SaveLearning(); }))
    return false;
  m_unloaded = true;
  // The index is written only when a corrected word got a new record.
  if (m_loaded && g.BookIndexDirty == 1) corvex::vcWriteBookIndex(lexor::toGbk(g.CurBookFile), g.BookIndex);
  g.WordTags.clear();
  g.PageTags.clear();
  g.BookIndex.clear();
  corvex::vcCloseBookIdx();
  corvex::vcCloseBookLib();
  CloseUserNoteDb();
  // Resetting the group makes the next opening learn the whole book unless another window sets a
  // group.
  g.GroupFirstPage = -1;
  g.GroupLastPage = -1;
  if (m_hidMain && forms().main) forms().main->show();
  return true;
}

void PageForm::MakeCardsOfPages() {
  const auto& g = globals();
  // MakeCardsBox stays -1 until a box is chosen in the card dialog; then nothing is made.
  if (g.MakeCardsBox < 0) return;
  showBusy(true);
  std::vector<std::int32_t> list;
  if (g.GroupFirstPage == -1) {
    // The whole book gives the index's first BookWordCount entries, capped by the index's size.
    list.assign(g.BookIndex.begin(), g.BookIndex.begin() + std::min<std::size_t>(g.BookIndex.size(), g.BookWordCount));
  } else {
    // A group gives ListWordCount words from its first page on; pages 4 to 5, when full, give
    // words 28 to 41.
    const std::size_t first = static_cast<std::size_t>(g.GroupFirstPage) * 7;
    for (std::size_t i = first; i < first + static_cast<std::size_t>(g.ListWordCount) && i < g.BookIndex.size(); ++i)
      list.push_back(g.BookIndex[i]);
  }
  const int r = corvex::vcBatMakeCards(g.MakeCardsBox, list);
  showBusy(false);
  if (r == -3) errorBox("卡片文件添加错误.单词并未被添加到卡片盒.", lexor::MsgIcon::Warning);
}

void PageForm::saveNoteIfChanged() {
  // The note is saved when NoteChanged is -1 or the detail panel reports a change.
  if (NoteChanged != -1 && !(detail && detail->noteChanged())) return;
  emit saveNoteRequested();
  if (detail) detail->SaveNote();
  NoteChanged = 0;
}

// ---------------------------------------------------------------- mouse

void PageForm::piWord_MouseDown(int row, int button) {
  const auto& g = globals();
  // Only the left button works, only on rows with words, and never during spelling practice.
  if (row > LastRow || row < 0 || SpellingOn == -1 || button != 1) return;
  saveNoteIfChanged();
  const int old = CurRow;
  CurRow = row;
  repaintCurrent();
  repaintRow(row);
  // Both rows repaint, so the blue underline leaves the old row and moves to the new one.
  repaintRow(old);
  CurWordText = lexor::fromGbk(wordAt(g.RowWordPos[row]));
  emit currentWordChanged(CurWordText, CurDetailTab);
  NoteChanged = 0;
}

void PageForm::piMean_MouseDown(int row, int button) {
  const auto& g = globals();
  if (row > 6 || row < 0) return;
  // A click on another row first makes that row current.
  if (row != CurRow) piWord_MouseDown(row, 1);
  const bool filled = !pnDegree[row]->text().isEmpty();
  const std::size_t word = static_cast<std::size_t>(g.PageFirstPos + row);
  if (button == 1) {
    // In recall mode, a left click toggles the word's meaning between shown and hidden.
    if (RecallOn == -1) {
      if (filled && word < MeaningShown.size()) {
        MeaningShown[word] = MeaningShown[word] == -1 ? 0 : -1;
        if (MeaningShown[word] == -1) MeanWidth[row] = measureMeaning(g.RowWordPos[row]);
        piCurMean->update();
        refreshDetail();
      }
    } else if (filled) {
      // Outside recall, left clicks alternate: one opens the degree menu, the next only clears the
      // pending flag.
      if (DegreeMenuPending == -1) {
        DegreeMenuPending = 0;
      } else {
        DegreeMenuPending = -1;
        ShowDegreeMenu(row);
      }
    }
    piMean[row]->update();
  } else if (button == 2) {
    // In recall mode, a right click on a hidden meaning reveals it instead of opening the popup.
    if (RecallOn == -1 && filled && word < MeaningShown.size() && MeaningShown[word] == 0) {
      MeaningShown[word] = -1;
      MeanWidth[row] = measureMeaning(g.RowWordPos[row]);
      piMean[row]->update();
      piCurMean->update();
      refreshDetail();
      return;
    }
    // The long-meaning popup opens only when the meaning is within 4 pixels of the picture's width
    // or wider; releasing the right button hides it.
    if (MeanWidth[row] >= piMean[row]->width() - 4) {
      LongMeanPos = g.RowWordPos[row];
      showLongMeaning(piLongMean, piMean[row], m_client, m_client->width(), MeanWidth[row]);
    }
  }
}

void PageForm::piMean_MouseUp(int button) {
  if (button == 2) piLongMean->hide();
}

void PageForm::Picture1_MouseDown(int row, int button) {
  if (row < 0 || row > 6 || pnDegree[row]->text().isEmpty()) return;
  if (row != CurRow) piWord_MouseDown(row, 1);
  // pronClick decides from the row's offset and the button whether to speak the word or to scroll
  // the phonetics.
  switch (pronClick(m_offset[row], button)) {
    case PronClick::Speak: speak(lexor::fromGbk(wordAt(globals().RowWordPos[row]))); break;
    case PronClick::Scrolled: Picture1[row]->update(); break;
    case PronClick::Nothing: break;
  }
}

}  // namespace lexmain
