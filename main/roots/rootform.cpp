// The root window's load, root list, word list, stamping, save and unload.
#include "main/roots/rootform.h"
#include "main/learning/wordrows.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/cardboxpanel.h"
#include "main/learning/closequestion.h"
#include "main/learning/usernotes.h"
#include "main/learning/worddetailpanel.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/hintform.h"
#include "main/shell/lexorglobals.h"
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
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

namespace lexmain {
namespace {

void say(const char* text, lexor::MsgIcon icon) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}

}  // namespace

RootForm::RootForm(QWidget* parent) : QWidget(parent), WordRowsControls(MeanWidthReset::WhenEmpty, -1) {
  // m_loaded records whether Form_Load succeeded; SaveRootWork and FormUnload check it before
  // writing anything.
  m_loaded = openRowsWindow(*this, QStringLiteral("RootForm"), [this] { buildWindow(); }, [this] { return Form_Load(); },
                            TimerHint, QStringLiteral("HintRoot"), 5, [this] { SaveNote(); });
}

RootForm::~RootForm() {
  qApp->removeEventFilter(this);
  // FormUnload returns at once if closeEvent has already run it.
  FormUnload();
}

QString RootForm::statusText(int panel) const {
  // Panels 1 to 3 map to m_status[0..2]; any other panel reads as empty.
  return panel >= 1 && panel <= 3 ? m_status[static_cast<std::size_t>(panel - 1)]->text() : QString();
}

void RootForm::setStatusText(int panel, const QString& text) {
  if (panel >= 1 && panel <= 3) m_status[static_cast<std::size_t>(panel - 1)]->setText(text);
}

int RootForm::wordCount() const {
  const auto& g = globals();
  // The tag count is clamped to the BookIndex size and to at least 0.
  return std::max(0, std::min<int>(static_cast<int>(g.BookIndex.size()), m_tagCount));
}

// ---------------------------------------------------------------- loading

bool RootForm::Form_Load() {
  auto& g = globals();
  SetProductCaption(*this);
  g.BookIndexDirty = 0;
  // RangeLock stays -1 while the lists are set up and becomes 0 only once the root list is filled,
  // just before the first selection.
  RangeLock = -1;
  m_learning = g.RootFormMode != kRootReviewMode;
  if (!openBookLibrary()) return false;
  const std::string book = lexor::toGbk(g.CurBookFile);
  DetailTab = 1;
  CurRow = 0;
  ChosenDegree = -1;
  corvex::vcSetUpperCaseFlag(0);
  // For word roots (type 4), three review toolbar buttons are hidden.
  if (g.RootLibId == 4)
    for (const char* key : {"Contrast", "Spell", "Record"})
      SetToolbarButtonVisible(*ToolbarReview, QString::fromLatin1(key), 0);

  if (m_learning) {
    g.RootCount = LoadRootLib();
    if (g.RootCount == -1) {
      g.RootRecords.clear();
      return false;
    }
    if (g.RootCount == 0 || g.RootRecords.empty()) {
      // Nothing to choose from: the window does not open.
      lexor::messages().show(noRootsText(g.RootLibId), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
      g.RootRecords.clear();
      return false;
    }
    const int count = static_cast<int>(g.RootRecords.size());
    g.RootCount = count;
    bool ok = false;
    // The start root is a per-book setting keyed by the book file; an unparsable value or one
    // outside 0 to count-1 gives 0.
    const int start = GetUserSetting(g.CurBookFile, QStringLiteral("0")).trimmed().toInt(&ok);
    StartRoot = ok && start >= 0 && start < count ? start : 0;
    // While learning, RootList is 0 to count-1, so every root is listed.
    g.RootList.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) g.RootList[static_cast<std::size_t>(i)] = i;
    g.RootListCount = count;
    CurRootPos = StartRoot;
  } else {
    // Only learned roots that the library really holds are reviewed.
    std::vector<std::int32_t> list;
    // The bound on both RootListCount and the RootList size keeps the loop within the vector.
    const int n = std::min<int>(g.RootListCount, static_cast<int>(g.RootList.size()));
    for (int i = 0; i < n; ++i) {
      const int r = g.RootList[static_cast<std::size_t>(i)];
      if (r >= 0 && r < static_cast<int>(g.RootRecords.size()) && g.RootRecords[static_cast<std::size_t>(r)].learnDate != -1)
        list.push_back(r);
    }
    if (list.empty()) {
      lexor::messages().show(nothingToReviewText(g.RootLibId), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
      return false;
    }
    g.RootList = std::move(list);
    g.RootListCount = static_cast<int>(g.RootList.size());
    CurRootPos = 0;
    // When reviewing, StartRoot holds the RootRecords index of the first listed root.
    StartRoot = g.RootList[0];
  }

  showBusy(true);
  const auto counts = readTagsAndIndex(book);
  if (!counts) return false;
  m_tagCount = counts->tags;
  // TempDegrees starts with one 0 per word tag.
  TempDegrees.assign(g.WordTags.size(), 0);
  g.BookWordCount = counts->words;
  g.CurPage = 0;
  g.GroupFirstPage = -1;
  g.GroupLastPage = -1;
  RecallMode = 0;
  for (int row = 0; row < kRootRows; ++row) g.RowWordVisible[static_cast<std::size_t>(row)] = 1;
  // Both temporary lists start without a selection: the first build finds
  // nothing and widens them to 0-5.
  lsDegreeMin->setCurrentIndex(0);
  lsDegreeMax->setCurrentIndex(5);
  lsTmpMin->setCurrentIndex(-1);
  lsTmpMax->setCurrentIndex(-1);
  g.FormLoadOk = 1;
  Saved = 0;
  MenuReArm = 0;
  showBusy(false);
  CenterForm(*this);
  // On a primary screen 800 pixels wide or less, the window is moved to the top edge.
  if (QScreen* s = QGuiApplication::primaryScreen(); s && s->geometry().width() <= 800) move(x(), 0);
  cardBox->readSettings();
  cardBox->refreshCounts();
  if (forms().main && forms().main->isVisible()) {
    forms().main->hide();
    // m_hidMain lets FormUnload show the main window again.
    m_hidMain = true;
  }
  addToRootList();
  RangeLock = 0;
  selectRoot(CurRootPos);
  if (g.AudioReady == 0) SetToolbarButtonEnabled(*ToolbarReview, QStringLiteral("Contrast"), 0);
  lbCurrent->setText(g.RootLibId == 5 ? QStringLiteral("类别:") : QStringLiteral("词根:"));
  g.StudyMode = 7;
  return true;
}

// ---------------------------------------------------------------- roots

void RootForm::addToRootList() {
  const auto& g = globals();
  // Blocking signals keeps the refill from running lsRoot_Click for each change of row.
  const QSignalBlocker block(lsRoot);
  lsRoot->clear();
  for (int i = 0; i < g.RootListCount && i < static_cast<int>(g.RootList.size()); ++i) {
    const int r = g.RootList[static_cast<std::size_t>(i)];
    lsRoot->addItem(rootListEntry(g.RootRecords[static_cast<std::size_t>(r)], m_learning));
  }
}

void RootForm::selectRoot(int pos) {
  if (pos < 0 || pos >= lsRoot->count()) return;
  // setCurrentRow on the row that is already current changes nothing, so the handler is called
  // directly to rebuild the word list anyway.
  if (lsRoot->currentRow() == pos) {
    lsRoot_Click();
  } else {
    lsRoot->setCurrentRow(pos);  // runs lsRoot_Click
  }
}

void RootForm::lsRoot_Click() {
  auto& g = globals();
  const int pos = lsRoot->currentRow();
  if (pos < 0 || pos >= static_cast<int>(g.RootList.size())) return;
  // The note of the root being left is saved before CurRootPos moves.
  SaveNote();
  CurRootPos = pos;
  const RootEntry& r = g.RootRecords[static_cast<std::size_t>(g.RootList[static_cast<std::size_t>(pos)])];
  RootWordCount = r.wordCount;
  RootFirstWord = r.firstWord;
  RootText = lexor::fromGbk(r.text1);
  RootMeaning = lexor::fromGbk(r.text2);
  lbCurRoot->setText(rootCaption(pos, r, g.RootLibId));
  BuildRootWordList();
}

void RootForm::setRanges(const ReviewRanges& r) {
  showRangesOnLists(r, RangeLock);
  m_ranges = r;
}

void RootForm::BuildRootWordList() {
  auto& g = globals();
  if (CurRootPos < 0 || CurRootPos >= static_cast<int>(g.RootList.size())) return;
  // The ranges are read from the lists on every build. When buildRootWordList had to widen them,
  // the wider ranges are written back to the lists and to m_ranges.
  m_ranges = rangesOnLists();
  showBusy(true);
  g.CurPage = 0;
  const RootEntry& root = g.RootRecords[static_cast<std::size_t>(g.RootList[static_cast<std::size_t>(CurRootPos)])];
  ReviewListResult result = buildRootWordList(root, wordCount(), g.WordTags, TempDegrees, m_ranges);
  if (result.widened != Widening::None) setRanges(result.ranges);
  takeWordList(std::move(result.list));
  showBusy(false);
  DisplayRootPage();
  setStatusText(1, rootCountText(g.ListPageCount, g.ListWordCount));
  setStatusText(3, rangeText(m_ranges));
}

void RootForm::lsDegree_Click() {
  mainRangeChanged(RangeLock, [this] { BuildRootWordList(); });
}

void RootForm::lsTmp_Click() {
  tmpRangeChanged(RangeLock, [this] { BuildRootWordList(); });
}

void RootForm::StampRootLearnDate() {
  auto& g = globals();
  const int pos = CurRootPos;
  if (pos < 0 || pos >= static_cast<int>(g.RootList.size())) return;
  RootEntry& r = g.RootRecords[static_cast<std::size_t>(g.RootList[static_cast<std::size_t>(pos)])];
  // When stampRoot reports no change, the list entry text is left alone.
  if (!stampRoot(r, GetTodaySerial())) return;
  if (QListWidgetItem* item = lsRoot->item(pos)) item->setText(stampedListEntry(item->text()));
}

void RootForm::stampOn(RootTrigger trigger) {
  if (stampsLearnDate(trigger)) StampRootLearnDate();
}

// ---------------------------------------------------------------- saving

void RootForm::SaveNote() {
  if (detail && detail->noteChanged()) detail->SaveNote();
}

void RootForm::SaveRootWork() {
  auto& g = globals();
  // Only a window that loaded has anything to write: never an empty tag
  // array or an emptied root library.
  if (!m_loaded) return;
  // StudyMode is set to 5 before the work is written.
  g.StudyMode = 5;
  showBusy(true);
  const RootSaveResult r = writeRootWork(g.CurBookFile, g.RootLibId, g.WordTags, m_tagCount, g.RootRecords);
  showBusy(false);
  // The tag failure and the root failure are reported separately.
  if (r.tagsFailed) say("单词标志文件写错误.", lexor::MsgIcon::Error);
  if (r.rootsFailed) say(kRootSaveFailed, lexor::MsgIcon::Error);
}

void RootForm::ReturnToMain() {
  // Saved is set first, so the FormUnload run by close() sees the work as saved when choosing its
  // steps.
  Saved = 1;
  SaveNote();
  SaveRootWork();
  close();
}

void RootForm::closeEvent(QCloseEvent* event) {
  if (!FormUnload(true)) {
    // Ignoring the event keeps the window open when the learner chooses to stay.
    event->ignore();
    return;
  }
  event->accept();
}

bool RootForm::FormUnload(bool mayStay) {
  if (m_unloaded) return true;
  auto& g = globals();
  const RootCloseSteps steps = rootCloseSteps(m_loaded && g.FormLoadOk == 1, Saved == 1, g.BookIndexDirty == 1);
  // Esc or the question's close box: the learner goes on with the roots.
  if (steps.ask && !settleUnsavedWork(mayStay, [this] { SaveRootWork(); })) return false;
  // m_unloaded is set before anything is released, so the destructor's call does nothing more.
  m_unloaded = true;
  TimerHint->stop();
  // The book index is written only when the close steps call for it.
  if (steps.writeIndex) corvex::vcWriteBookIndex(lexor::toGbk(g.CurBookFile), g.BookIndex);
  if (m_loaded) SaveNote();
  g.WordTags.clear();
  g.PageTags.clear();
  TempDegrees.clear();
  g.BookIndex.clear();
  g.WordList.clear();
  g.ListWordCount = 0;
  g.RootRecords.clear();
  g.RootList.clear();
  g.RootListCount = 0;
  corvex::vcCloseBookIdx();
  corvex::vcCloseBookLib();
  CloseUserNoteDb();
  // The main window comes back if this form hid it or if loading failed.
  if (forms().main && (m_hidMain || !m_loaded)) forms().main->show();
  return true;
}

}  // namespace lexmain
