// The review window's commands that open other windows or write files over
// a range of the list: drills and browsing, word editing, select-delete,
// batch cards, printing, sound exports, the flasher, search and tips.
#include "main/learning/cardboxpanel.h"
#include "main/learning/makecardsform.h"
#include "main/learning/modiwordform.h"
#include "main/learning/pagetoolbar.h"
#include "main/learning/printmodeform.h"
#include "main/learning/printwordform.h"
#include "main/learning/rangeform.h"
#include "main/learning/recordexport.h"
#include "main/learning/searchform.h"
#include "main/learning/toolplacer.h"
#include "main/learning/worddetailpanel.h"
#include "main/learning/wordrows.h"
#include "main/review/deleteform.h"
#include "main/review/flasherhandover.h"
#include "main/review/reviewform.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/hintform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"

#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <optional>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>

namespace lexmain {
namespace {

void say(const QString& text, lexor::MsgIcon icon = lexor::MsgIcon::None) {
  lexor::messages().show(text, lexor::MsgButtons::Ok, icon);
}

constexpr char kPrintFailed[] = "打印文件生成错误.";

// The library positions of the range chosen last.
std::vector<std::int32_t> rangePositions() {
  const auto& g = globals();
  return listPositions(rangeOfList(g.WordList, g.PageFirstPos, g.RangeWordCount), g.BookIndex);
}

// The search window shows its hit on the review window's page.
class ReviewSearch final : public SearchHost {
 public:
  explicit ReviewSearch(ReviewForm& form) : m_form(form) {}
  QWidget* hostWindow() override { return &m_form; }
  void DisplayPage() override { m_form.DisplayReviewPage(); }
  void SetSearchedWordToCurrent() override { m_form.SetSearchedWordToCurrent(); }

 private:
  ReviewForm& m_form;
};

}  // namespace

bool ReviewForm::RangeStep(const QString& source, const QString& caption, const QString& label,
                           const QString& allCaption) {
  auto& g = globals();
  SaveNote();
  g.RangeCancelled = 0;
  if (!source.isEmpty()) g.WordListSource = source;
  {
    RangeForm range(this);
    if (!caption.isEmpty()) range.setWindowTitle(caption);
    if (!label.isEmpty()) range.Label1->setText(label);
    if (!allCaption.isEmpty()) range.ckAll->setText(allCaption);
    lexor::dialogs().exec(range);
  }
  return g.RangeCancelled == 0;
}

bool ReviewForm::runOverRange(const QString& form, bool hideWindow, bool overRows, bool hideDetails) {
  auto& g = globals();
  if (!hasAreaCommand(form) || g.RangeWordCount <= 0) return false;
  const QString savedNote = g.CurNoteText;
  const bool hide = hideWindow && !m_kind.wrongWords;
  if (hide) this->hide();
  // A drill asks words of the list: the rows, the current-word bar and the
  // detail panel would show the answer beside it.
  std::optional<AskedWordsCover> covered;
  if (hideDetails) covered.emplace(*this);
  {
    // Spelling, cloze and tape stand just right of the card-box panel, over
    // the word rows, so the page behind them does not show the answers.
    std::optional<ToolPlacer> placer;
    if (overRows) placer.emplace(*this, piWord[0]->mapToGlobal(QPoint(0, 0)) + QPoint(0, -6));
    runAreaCommand(form);
  }
  if (hide) show();
  g.CurNoteText = savedNote;
  return true;
}

// ---------------------------------------------------------------- drills and browsing

void ReviewForm::StartBrowsing() {
  if (!RangeStep(QStringLiteral("Review"))) return;
  runOverRange(QStringLiteral("BrowseForm"), true);
  // Browsing has card boxes of its own; the counters here follow what it stored.
  cardBox->refreshCounts();
  DisplayReviewPage();
}

// The drills leave WordListSource as it was.
void ReviewForm::StartSpelling() {
  if (!RangeStep(QString())) return;
  runOverRange(QStringLiteral("SpellForm"), false, true, true);
  DisplayReviewPage();
}

void ReviewForm::StartListening() {
  if (!RangeStep(QString())) return;
  if (globals().RangeWordCount <= 3) {
    say(QStringLiteral("该陌生程度范围内至少要4个单词才能进行听力训练。"));
    return;
  }
  runOverRange(QStringLiteral("ShootForm"), false, false, true);
  DisplayReviewPage();
}

void ReviewForm::StartClozeDrill() {
  if (!RangeStep(QStringLiteral("Cloze"))) return;
  runOverRange(QStringLiteral("ClozeForm"), false, true, true);
  DisplayReviewPage();
}

void ReviewForm::StartFollowReading() {
  const auto& g = globals();
  if (g.AudioReady == 0 || g.SoundFilesReady == 0) {
    say(QStringLiteral("跟读对比必须使用真人的单词发音。您的声卡驱动程序不对或没有放光盘，不能跟读对比。"));
    return;
  }
  if (!RangeStep(QStringLiteral("Review"))) return;
  runOverRange(QStringLiteral("WaveForm"), false);
}

void ReviewForm::muRecordTape_Click() {
  if (globals().AudioReady == 0) {
    say(QStringLiteral("声卡驱动程序不对，不能录制磁带。"));
    return;
  }
  if (!RangeStep(QStringLiteral("Review"))) return;
  runOverRange(QStringLiteral("RecordForm"), false, true);
}

void ReviewForm::muType_Click() {
  if (!RangeStep(QString())) return;
  runOverRange(QStringLiteral("TypingForm"), false);
}

// ---------------------------------------------------------------- word editing and deletion

void ReviewForm::ModifyCurrentWord() {
  auto& g = globals();
  if (ThinkMeanOn == -1) return;  // its dialog shows the meaning being recalled
  const int w = m_rows.wordAt(CurRow);
  if (w < 0 || w >= static_cast<int>(g.BookIndex.size())) return;
  SaveNote();
  g.ModifyWordNum = w;
  {
    ModiWordForm form(this);
    lexor::dialogs().exec(form);
  }
  g.RowWordPos[CurRow] = g.BookIndex[static_cast<std::size_t>(w)];
  m_rows.repaintRow(CurRow);
  m_rows.repaintCurrent();
}

void ReviewForm::SelectDeleteWords() {
  auto& g = globals();
  if (!m_kind.userNotebook()) return;
  SaveNote();
  g.DeleteMode = 0;
  {
    DeleteForm form(this);
    lexor::dialogs().exec(form);
  }
  if (g.DeleteMode == 1) {
    for (const std::int32_t w : g.WordList)
      if (w >= 0 && static_cast<std::size_t>(w) < DeleteMarks.size()) DeleteMarks[static_cast<std::size_t>(w)] = 1;
    DeletionsPending = -1;
    DisplayReviewPage();
  } else if (g.DeleteMode == 2) {
    for (int row = 0; row < g.PageRowCount; ++row) markRow(row);
    DeletionsPending = -1;
    // To the end of the list: its last page may hold fewer than seven words.
    const int n = g.DeletePageCount == g.ListPageCount - g.CurPage ? g.ListWordCount - g.PageFirstPos
                                                                   : g.DeletePageCount * kReviewRows;
    for (const std::int32_t w : rangeOfList(g.WordList, g.PageFirstPos, n))
      if (w >= 0 && static_cast<std::size_t>(w) < DeleteMarks.size()) DeleteMarks[static_cast<std::size_t>(w)] = 1;
    hsPage->setValue(std::clamp(g.CurPage + g.DeletePageCount - 1, 0, hsPage->maximum()));
  }
}

// ---------------------------------------------------------------- cards, notebooks, search

void ReviewForm::muSaveToCardBox_Click() {
  SaveNote();
  {
    MakeCardsForm form(this);
    form.pnPriority->setText(QStringLiteral("把陌生程度从%1到%2的单词制成卡片").arg(m_ranges.main.min).arg(m_ranges.main.max));
    lexor::dialogs().exec(form);
  }
  MakeCardsFromList();
  cardBox->refreshCounts();
}

void ReviewForm::muSaveToNote_Click() {
  SaveNote();
  globals().SaveToNoteTag = QStringLiteral("FromReview");
  runAreaCommand(QStringLiteral("SaveToNoteForm"));
}

void ReviewForm::muSearch_Click() {
  SaveNote();
  ReviewSearch host(*this);
  SearchForm form(host, QStringLiteral("ReviewWord"), this);
  lexor::dialogs().exec(form);
}

void ReviewForm::muHelp_Click() {
  SaveNote();
  globals().HintKind = 2;
  HintForm hint(this);
  hint.ckDispNextTime->setChecked(GetUserSetting(QStringLiteral("HintReview"), QStringLiteral("1")).trimmed().toDouble() != 0);
  lexor::dialogs().exec(hint);
}

void ReviewForm::popupOthers() {
  const int x = GetToolbarButtonLeft(*ToolbarReview, QStringLiteral("Others"));
  const QPoint at = ToolbarReview->mapToGlobal(QPoint(x, ToolbarReview->height()));
  if (otherMenuRunner) otherMenuRunner(*muOther, at);
}

// ---------------------------------------------------------------- printing

void ReviewForm::muPrint_Click() {
  auto& g = globals();
  if (!RangeStep(QString(), QStringLiteral("要打印多少页？"), QStringLiteral("请输入要打印的页数:"),
                 QStringLiteral("打印当前页及后面所有页")))
    return;
  g.PrintMode = -1;
  {
    PrintModeForm mode(this);
    lexor::dialogs().exec(mode);
  }
  if (g.PrintMode == 0) {
    {
      PrintWordForm words(this);
      lexor::dialogs().exec(words);
    }
    if (g.PrintCancelled == 0) MakeWordPrintFile();
  } else if (g.PrintMode == 1) {
    if (MakeRealCardPrintFile() != -1) StartCardPrinter();
  }
}

void ReviewForm::MakeWordPrintFile() {
  const auto& g = globals();
  if (g.PrintFileName.isEmpty()) return;
  showBusy(true);
  const int r = corvex::vcCreatePrintFile(lexor::toGbk(g.PrintFileName), rangePositions(), g.PrintArrange);
  showBusy(false);
  if (r == -3) {
    say(QString::fromUtf8(kPrintFailed), lexor::MsgIcon::Warning);
    return;
  }
  if (g.OpenInWordpad == -1) {
    const corvex::VcReport report = corvex::vcFindWordpad(lexor::toGbk(g.PrintFileName));
    for (const auto& m : report.messages) lexor::messages().show(m.text, lexor::MsgButtons::Ok, lexor::MsgIcon::None, m.title);
  }
}

int ReviewForm::MakeRealCardPrintFile() {
  showBusy(true);
  const int r = corvex::vcCreateRealCardPrintFile(rangePositions());
  showBusy(false);
  if (r == -3) {
    say(QString::fromUtf8(kPrintFailed), lexor::MsgIcon::Warning);
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------- sound exports

// The export itself (its options dialog, the files, the message) is the
// pronunciation tools' "RecordOpForm". It takes the words by WordListSource,
// so the review names itself: a source left by page learning would export
// the book's words instead of the list's.
void ReviewForm::muRecordMp3_click() {
  startSoundExport(false);
}

void ReviewForm::muRecordCD_click() {
  startSoundExport(true);
}

void ReviewForm::startSoundExport(bool toCd) {
  auto& g = globals();
  if (g.SoundFilesReady == 0) {
    say(QString::fromUtf8(kNoSoundFiles));
    return;
  }
  if (!RangeStep(QStringLiteral("Review"), QStringLiteral("要录制多少页？"), QStringLiteral("请输入要录制的页数:"),
                 QStringLiteral("录制当前页及后面所有页")))
    return;
  g.RecordToCd = toCd ? 1 : 0;
  runOverRange(QStringLiteral("RecordOpForm"), false);
}

// ---------------------------------------------------------------- the flasher

void ReviewForm::muTidelex_Click() {
  auto& g = globals();
  if (lexor::processes().isRunning(QString::fromUtf8(kFlasherCaption))) {
    say(QString::fromUtf8(kFlasherRunning));
    return;
  }
  if (!RangeStep(QString())) return;
  const auto words = rangeOfList(g.WordList, g.PageFirstPos, g.RangeWordCount);
  StartFlasher(words, g.CurBookFile, g.CurBookTitle);
}

}  // namespace lexmain
