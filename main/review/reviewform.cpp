// The review window's load, list, save and unload.
#include "main/review/reviewform.h"
#include "main/review/wrongwords.h"
#include "main/learning/wordrows.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/cardboxpanel.h"
#include "main/learning/closequestion.h"
#include "main/learning/usernotes.h"
#include "main/learning/worddetailpanel.h"
#include "main/notebooks/notebooklogic.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/hintform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/lexorwordfont.h"
#include "main/shell/shellforms.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

namespace lexmain {
namespace {

// Shows a one-button message from UTF-8 text.
void say(const char* text, lexor::MsgIcon icon) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}

// The shared degree colours are reset to these six values at unload, because VaryColor 0 zeroes
// the shared table at load.
constexpr std::array<std::int32_t, 6> kDegreeColors{0, 2, 4, 9, 5, 12};

// The review's source, as its opener left it in the shared state.
ReviewSource sourceFromGlobals() {
  const auto& g = globals();
  ReviewSource s;
  // A page review (no notebook, no root book) takes the first ReviewPageCount entries of
  // ReviewPages, clamped to 0 and to the list length; for example, 5 listed pages with a count of
  // 8 give 5, and a count of -1 gives none.
  if (g.ReviewNoteBookFlag == 0 && g.IsRootBook == 0) {
    s.kind = ReviewSource::Kind::Pages;
    const std::size_t n = std::min<std::size_t>(g.ReviewPages.size(), std::max(g.ReviewPageCount, 0));
    s.pages.assign(g.ReviewPages.begin(), g.ReviewPages.begin() + static_cast<std::ptrdiff_t>(n));
  } else if (g.ReviewNoteBookFlag == 0 && g.IsRootBook == 1 && g.RootReviewMode == 300) {
    s.kind = ReviewSource::Kind::Roots;
    for (int i = 0; i < g.RootListCount && i < static_cast<int>(g.RootList.size()); ++i) {
      const int r = g.RootList[static_cast<std::size_t>(i)];
      // Root indices outside RootRecords are skipped, and the loop goes on.
      if (r < 0 || r >= static_cast<int>(g.RootRecords.size())) continue;
      const RootEntry& e = g.RootRecords[static_cast<std::size_t>(r)];
      s.roots.push_back({e.firstWord, e.wordCount});
    }
  }
  return s;
}

}  // namespace

// m_loaded holds openRowsWindow's result, which receives Form_Load as its load step. SaveReview
// and FormUnload test m_loaded before touching any file.
ReviewForm::ReviewForm(QWidget* parent) : QDialog(parent), WordRowsControls(MeanWidthReset::WhenShown, 0) {
  m_loaded = openRowsWindow(*this, QStringLiteral("ReviewForm"), [this] { buildWindow(); }, [this] { return Form_Load(); },
                            TimerHint, QStringLiteral("HintReview"), 2, [this] { SaveNote(); });
}

ReviewForm::~ReviewForm() {
  // FormUnload returns at once if the close event already unloaded.
  qApp->removeEventFilter(this);
  FormUnload();
}

QAction* ReviewForm::menuItem(const QString& name) const { return findChild<QAction*>(name); }

QString ReviewForm::statusText(int panel) const {
  // Panels are numbered 1 to 5; any other number reads as empty text.
  return panel >= 1 && panel <= 5 ? m_status[panel - 1]->text() : QString();
}

void ReviewForm::setStatusText(int panel, const QString& text) {
  if (panel >= 1 && panel <= 5) m_status[panel - 1]->setText(text);
}

int ReviewForm::wordCount() const {
  const auto& g = globals();
  // BookWordCount is clamped to 0 and to the index size; for example, 120 index entries and
  // BookWordCount 150 give 120.
  return std::max(0, std::min<int>(static_cast<int>(g.BookIndex.size()), g.BookWordCount));
}

// ---------------------------------------------------------------- loading

bool ReviewForm::Form_Load() {
  auto& g = globals();
  // Kept so that an unload after a failed load can put the opener's count back.
  m_openerWordCount = g.BookWordCount;
  // RangeUpdating stays -1 until the list is built at the end of the load, and is 0 after that;
  // the range handlers receive it.
  RangeUpdating = -1;
  g.BookIndexDirty = 0;
  if (!g.WordFontName.isEmpty() && g.WordFontSize > 0) ApplyWordFont(*this, kReviewRows);
  DetailKind = 1;
  CurRow = 0;
  SetProductCaption(*this);
  // Both settings are read as numbers, and any nonzero value counts as on.
  ckAutoHide->setChecked(GetUserSetting(QStringLiteral("DegreeAutoHide"), QStringLiteral("0")).trimmed().toDouble() != 0);
  if (GetUserSetting(QStringLiteral("VaryColor"), QStringLiteral("1")).trimmed().toDouble() == 0)
    for (int d = 0; d < 6; ++d) g.DegreeColors[static_cast<std::size_t>(d)] = 0;
  m_kind.notebook = g.ReviewNoteBookFlag != 0;
  m_kind.wrongWords = g.ReviewingWrongWords == -1;
  corvex::vcShowGrade(g.ShowGradeFlag);
  if (!openBookLibrary()) return false;
  const std::string book = lexor::toGbk(g.CurBookFile);
  DeletionsPending = 0;
  ChosenDegree = -1;
  corvex::vcSetUpperCaseFlag(0);
  showBusy(true);
  const auto counts = readTagsAndIndex(book);
  // Each early false leaves FormLoadOk unset here, so FormUnload treats the window as not loaded.
  if (!counts) return false;
  TmpDegrees.assign(g.WordTags.size(), 0);
  if (m_kind.notebook) NotebookWordCount = g.BookWordCount;
  // One delete mark is kept per word of the counts read from the book.
  DeleteMarks.assign(static_cast<std::size_t>(counts->words), 0);
  g.CurPage = 0;
  ThinkMeanOn = 0;
  for (int row = 0; row < kReviewRows; ++row) g.RowWordVisible[row] = 1;
  g.FormLoadOk = 1;
  Returning = 0;
  showBusy(false);
  CenterForm(*this);
  // On a primary screen 800 pixels wide or less, the window moves to the top edge.
  if (QScreen* s = QGuiApplication::primaryScreen(); s && s->geometry().width() <= 800) move(x(), 0);
  if (QAction* del = toolButton(QStringLiteral("DeleteWord"))) del->setVisible(m_kind.userNotebook());
  if (m_kind.wrongWords) {
    // The grade is turned off in the shared flag too, so the change outlasts this window.
    corvex::vcShowGrade(0);
    g.ShowGradeFlag = 0;
  }
  // The main window is hidden only when it is visible, and m_hidMain lets the unload show it
  // again.
  if (!m_kind.wrongWords && forms().main && forms().main->isVisible()) {
    forms().main->hide();
    m_hidMain = true;
  }
  setRanges(ReviewRanges{});
  if (m_kind.notebook) {
    menuItem(QStringLiteral("muTidelex"))->setVisible(false);
    menuItem(QStringLiteral("musep5"))->setVisible(false);
  }
  m_source = sourceFromGlobals();
  g.GroupFirstPage = -1;
  g.GroupLastPage = -1;
  BuildReviewList();
  g.StudyMode = 2;
  RangeUpdating = 0;
  setStatusText(5, QStringLiteral("光标键切换当前单词和改陌生程度,回车键发音,空格切换单词祥解"));
  cardBox->refreshCounts();
  return true;
}

// ---------------------------------------------------------------- the list

void ReviewForm::setRanges(const ReviewRanges& r) {
  showRangesOnLists(r, RangeUpdating);
  m_ranges = r;
}

void ReviewForm::BuildReviewList() {
  auto& g = globals();
  // The list uses the ranges currently shown on the degree lists.
  m_ranges = rangesOnLists();
  showBusy(true);
  g.CurPage = 0;
  auto candidates = reviewCandidates(m_source, wordCount());
  // A wrong-words review passes the candidates through firstOfEachWord, keyed by each index word's
  // English text.
  if (m_kind.wrongWords)
    candidates = firstOfEachWord(candidates, [&g](std::int32_t w) {
      std::string word;
      corvex::vcGetEnglishWordFromBook(g.BookIndex[static_cast<std::size_t>(w)], word);
      return word;
    });
  ReviewListResult result = buildReviewList(candidates, g.WordTags, TmpDegrees, m_ranges);
  // When the builder widened the ranges, the widened ones are shown; with auto-hide on, the degree
  // panel is hidden as well.
  if (result.widened != Widening::None) {
    setRanges(result.ranges);
    if (ckAutoHide->isChecked()) piDegree->hide();
  }
  takeWordList(std::move(result.list));
  showBusy(false);
  DisplayReviewPage();
  setStatusText(1, listCountText(g.ListPageCount, g.ListWordCount));
  setStatusText(4, rangeText(m_ranges));
  // Even the widest ranges found nothing: the source itself has no words.
  if (g.ListWordCount == 0) say("没有可以复习的单词。", lexor::MsgIcon::Information);
}

void ReviewForm::lsDegreeMin_Click() {
  mainRangeChanged(RangeUpdating, [this] { BuildReviewList(); });
}

// Both degree lists share one handler.
void ReviewForm::lsDegreeMax_Click() { lsDegreeMin_Click(); }

void ReviewForm::lsTmp_Click() {
  tmpRangeChanged(RangeUpdating, [this] { BuildReviewList(); });
}

void ReviewForm::ToResort(int nSeq) {
  // Sequence 0 shuffles into the first page, and every sequence redraws the page.
  if (nSeq == 0) shuffleToFirstPage();
  DisplayReviewPage();
}

void ReviewForm::MakeCardsFromList() {
  const auto& g = globals();
  // A negative box number makes no cards.
  if (g.MakeCardsBox < 0) return;
  showBusy(true);
  const auto positions = listPositions(g.WordList, g.BookIndex);
  const int r = corvex::vcBatMakeCards(g.MakeCardsBox, positions);
  showBusy(false);
  // Only result -3 shows a message.
  if (r == -3) say("卡片文件添加错误.单词并未被添加到卡片盒.", lexor::MsgIcon::Warning);
}

// ---------------------------------------------------------------- saving

void ReviewForm::SaveNote() {
  if (detail && detail->noteChanged()) detail->SaveNote();
}

void ReviewForm::SaveReview() {
  auto& g = globals();
  if (!m_loaded || m_saveOutcome != SaveOutcome::NotSaved) return;  // once per window, only after a load
  g.StudyMode = 5;
  showBusy(true);
  corvex::vcCloseBookIdx();
  const std::string book = lexor::toGbk(g.CurBookFile);
  auto writeTags = [&] {
    // Only -3 from the tag write shows a message, and the busy cursor is lifted around the message
    // box and then put back.
    if (corvex::vcWriteWordTagFile(book, g.WordTags, g.BookWordCount) == -3) {
      showBusy(false);
      say("单词标志文件写错误.", lexor::MsgIcon::Error);
      showBusy(true);
    }
  };
  // The notebook is rebuilt only when saveAction picks it for this review kind, with
  // DeletionsPending -1 meaning deletions are pending.
  if (saveAction(m_kind, DeletionsPending == -1) == SaveAction::RebuildNotebook) {
    // Every word of the index goes through the rebuild; a word the tag file
    // lacked keeps a new tag.
    const std::size_t count = g.BookIndex.size();
    std::vector<std::int32_t> tags(g.WordTags);
    // The copy is padded with zero tags up to the header plus one entry per index word; for
    // example, 50 words give header longs + 50 entries.
    tags.resize(corvex::kTagHeaderLongs + count, 0);
    // The count is taken before the rebuild and kept in m_removed for the close plan.
    const int removed = countMarked(DeleteMarks, static_cast<int>(count));
    if (corvex::vcDeleteNoteBookWords(g.CurNotebookIndex, g.BookIndex, tags, DeleteMarks) == 0) {
      m_saveOutcome = SaveOutcome::Rebuilt;
      m_removed = removed;
    } else {
      showBusy(false);
      say("文件读写错误，单词未被删除。", lexor::MsgIcon::None);
      showBusy(true);
      // The notebook keeps its words; the degrees of this review are kept all the same.
      writeTags();
      m_saveOutcome = SaveOutcome::RebuildFailed;
    }
  } else {
    writeTags();
    m_saveOutcome = SaveOutcome::TagsWritten;
  }
  showBusy(false);
}

void ReviewForm::ReturnFromReview() {
  // Returning 1 lets FormUnload skip the unsaved-work question, since the save runs just below.
  Returning = 1;
  SaveNote();
  SaveReview();
  close();
}

// Esc and any reject go through close, so every way out passes closeEvent and FormUnload.
void ReviewForm::reject() { close(); }

void ReviewForm::closeEvent(QCloseEvent* event) {
  // When the learner chooses to stay, the close is ignored and the window remains.
  if (!FormUnload(true)) {
    event->ignore();
    return;
  }
  event->accept();
  // The result is Accepted whenever a save ran, even one whose notebook rebuild failed.
  QDialog::done(m_saveOutcome == SaveOutcome::NotSaved ? Rejected : Accepted);
}

bool ReviewForm::FormUnload(bool mayStay) {
  // Unload runs once; a later call, such as the destructor's, returns true at once.
  if (m_unloaded) return true;
  auto& g = globals();
  TimerHint->stop();
  // Both a successful load here and FormLoadOk still at 1 are needed for the unload to save or
  // write anything.
  const bool loaded = m_loaded && g.FormLoadOk == 1;
  // Esc or the question's close box: the review goes on.
  if (loaded && Returning != 1 && !settleUnsavedWork(mayStay, [this] { SaveReview(); })) return false;
  m_unloaded = true;
  // The shared colour table is restored even when VaryColor zeroed it at load.
  for (int d = 0; d < 6; ++d) g.DegreeColors[static_cast<std::size_t>(d)] = kDegreeColors[static_cast<std::size_t>(d)];
  // Without a load this plan stands: no index write, and NotebookWordCount unchanged.
  ClosePlan plan{false, NotebookWordCount};
  if (loaded) {
    SaveNote();
    plan = closePlan(m_kind, m_saveOutcome, g.BookIndexDirty == 1, NotebookWordCount, m_removed);
    // The index file is rewritten only when the plan, built from kind, outcome, BookIndexDirty and
    // the counts, asks for it.
    if (plan.writeIndex) corvex::vcWriteBookIndex(lexor::toGbk(g.CurBookFile), g.BookIndex);
  }
  // The shared word data is emptied so that the next window starts from nothing.
  g.WordTags.clear();
  g.PageTags.clear();
  TmpDegrees.clear();
  g.BookIndex.clear();
  g.WordList.clear();
  g.ListWordCount = 0;
  g.ReviewPages.clear();
  g.ReviewPageCount = 0;
  // The root tables are cleared only after a root review.
  if (g.IsRootBook == 1 && g.RootReviewMode == 300) {
    g.RootRecords.clear();
    g.RootList.clear();
    g.RootListCount = 0;
  }
  corvex::vcCloseBookIdx();
  corvex::vcCloseBookLib();
  if (loaded && m_kind.userNotebook()) {
    // What the files hold after the save (or after another program added
    // words meanwhile), not what this window remembered.
    g.BookWordCount = notebookWordCount(g.CurBookFile);
    if (forms().main) forms().main->showCurrentContent();
  } else if (!loaded) {
    // A window that never opened changes no count the main window shows.
    g.BookWordCount = m_openerWordCount;
  }
  CloseUserNoteDb();
  // The main window comes back if this window hid it or never loaded; a wrong-words review never
  // shows it.
  if (!m_kind.wrongWords && forms().main && (m_hidMain || !loaded)) forms().main->show();
  return true;
}

}  // namespace lexmain
