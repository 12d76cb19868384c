// The root window's toolbar and the learning actions it starts: browsing,
// meaning recall, the drills, follow-reading and tape, batch cards, word
// editing, printing, shuffling and the sound exports.
#include "engine/vcapi/vcapi.h"
#include "main/learning/wordrows.h"
#include "main/learning/cardboxpanel.h"
#include "main/learning/makecardsform.h"
#include "main/learning/modiwordform.h"
#include "main/learning/printmodeform.h"
#include "main/learning/printwordform.h"
#include "main/learning/rangeform.h"
#include "main/learning/recordexport.h"
#include "main/learning/toolplacer.h"
#include "main/learning/worddetailpanel.h"
#include "main/roots/rootform.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include <optional>

namespace lexmain {
namespace {

void tell(const char* text, lexor::MsgIcon icon = lexor::MsgIcon::None) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}

constexpr char kPrintFailed[] = "打印文件生成错误.";
constexpr char kNoContrast[] = "跟读对比必须使用真人的单词发音。您的声卡驱动程序不对或没有放光盘，不能跟读对比。";

// The keys meaning recall disables while it is on.
const QStringList& recallKeys() {
  static const QStringList keys{QStringLiteral("Contrast"), QStringLiteral("Spell"),  QStringLiteral("Browse"),
                                QStringLiteral("ReSort"),   QStringLiteral("Listen"), QStringLiteral("Record"),
                                QStringLiteral("Range")};
  return keys;
}

}  // namespace

void RootForm::ToolbarReview_ButtonClick(const QString& key) {
  // The rows take the focus from the note box, so the window's keys work again.
  Picture1[0]->setFocus();
  if (!hasCommand(key)) return;
  if (runRowsToolKey(key, piDegree, toolButton(QStringLiteral("Uppercase")), [this] { ToResort(0); },
                     [this](bool on) { SetUpperCase(on); }))
    return;
  if (key == QLatin1String("Browse")) {
    BrowseRoot();
  } else if (key == QLatin1String("ThinkMean")) {
    ToggleMeaningRecall();
  } else if (key == QLatin1String("Spell")) {
    SpellRoot();
  } else if (key == QLatin1String("Contrast")) {
    ContrastRoot();
  } else if (key == QLatin1String("Listen")) {
    ListenRoot();
  } else if (key == QLatin1String("BatMakeCards")) {
    BatchCardsAction();
  } else if (key == QLatin1String("ModifyWord")) {
    ModifyRowWord();
  } else if (key == QLatin1String("Print")) {
    PrintRootList();
  } else if (key == QLatin1String("Record")) {
    const int x = GetToolbarButtonLeft(*ToolbarReview, key);
    muRecord->popup(ToolbarReview->mapToGlobal(QPoint(x, ToolbarReview->height())));
  } else if (key == QLatin1String("Return")) {
    ReturnToMain();
  }
}

// The range dialog over the list from the page shown; false when cancelled.
bool RootForm::rangeStep(bool setSource) {
  auto& g = globals();
  SaveNote();
  g.RangeCancelled = 0;
  if (setSource) g.WordListSource = QStringLiteral("RootForm");
  if (g.ListWordCount <= 0) {
    // An empty root or category: said, never a tool that does nothing.
    tell(kNeedFourWords);
    return false;
  }
  {
    RangeForm range(this);
    lexor::dialogs().exec(range);
  }
  return g.RangeCancelled == 0;
}

void RootForm::runTool(const QString& command) {
  if (command == QLatin1String("BrowseForm")) {
    runAreaCommand(command);
    return;
  }
  // 60 twips right of the current-root label and 705 twips below its top.
  const QPoint at = lbCurRoot->mapToGlobal(QPoint(0, 0)) + QPoint(60 / 15, 705 / 15);
  ToolPlacer placer(*this, at);
  // A drill asks the words of the root: nothing of them stays readable beside it.
  std::optional<AskedWordsCover> covered;
  if (command == QLatin1String("SpellForm") || command == QLatin1String("ShootForm")) covered.emplace(*this);
  runAreaCommand(command);
}

void RootForm::BrowseRoot() {
  auto& g = globals();
  if (!rangeStep(true)) return;
  stampOn(RootTrigger::Browse);
  const QString savedNote = g.CurNoteText;
  hide();
  runTool(QStringLiteral("BrowseForm"));
  show();
  g.CurNoteText = savedNote;
  DisplayRootPage();
}

void RootForm::SpellRoot() {
  if (!rangeStep(false)) return;
  stampOn(RootTrigger::Spell);
  runTool(QStringLiteral("SpellForm"));
  DisplayRootPage();
}

void RootForm::ListenRoot() {
  if (!rangeStep(false)) return;
  if (globals().RangeWordCount <= 3) {
    tell(kNeedFourWords);
    return;
  }
  stampOn(RootTrigger::Listen);
  runTool(QStringLiteral("ShootForm"));
  DisplayRootPage();
}

void RootForm::ContrastRoot() {
  const auto& g = globals();
  // Follow-reading compares with recorded sounds: without a sound device or
  // the sound library it is refused, as page learning refuses it.
  if (g.AudioReady == 0 || g.SoundFilesReady == 0) {
    tell(kNoContrast);
    return;
  }
  if (!rangeStep(true)) return;
  stampOn(RootTrigger::Contrast);
  runTool(QStringLiteral("WaveForm"));
}

void RootForm::muRecordTape_Click() {
  if (globals().AudioReady == 0) {
    tell("声卡驱动程序不对，不能录制磁带。");
    return;
  }
  if (!hasAreaCommand(QStringLiteral("RecordForm")) || !rangeStep(true)) return;
  stampOn(RootTrigger::Tape);
  runTool(QStringLiteral("RecordForm"));
}

void RootForm::ToggleMeaningRecall() {
  const bool on = RecallMode != -1;
  if (on) {
    for (auto* w : {piCurWord, piCurMean, piCurPron}) w->hide();
    lsDegreeMax->setEnabled(false);
    lsDegreeMin->setEnabled(false);
    RecallMode = -1;
    lsRoot->setEnabled(false);
  } else {
    lsDegreeMax->setEnabled(true);
    lsDegreeMin->setEnabled(true);
    for (auto* w : {piCurWord, piCurMean, piCurPron}) w->show();
    RecallMode = 0;
    lsRoot->setEnabled(true);
  }
  if (QAction* a = toolButton(QStringLiteral("ThinkMean"))) a->setText(on ? QStringLiteral("结束回想") : QStringLiteral("词义回想"));
  setRecallButtons(!on);
  std::fill(MeaningShown.begin(), MeaningShown.end(), on ? 0 : -1);
  // The detail panes keep each meaning off until its row reveals it.
  if (on)
    detail->setConcealment(DetailHide::Meaning, [this] {
      const std::size_t place = static_cast<std::size_t>(globals().PageFirstPos + CurRow);
      return place >= MeaningShown.size() || MeaningShown[place] != 0;
    });
  else
    detail->setConcealment(DetailHide::Nothing);
  if (on) stampOn(RootTrigger::RecallOn);
  for (auto* m : piMean) m->update();
}

void RootForm::setRecallButtons(bool enabled) {
  const auto& g = globals();
  for (const QString& key : recallKeys()) {
    QAction* a = toolButton(key);
    if (!a) continue;
    bool can = enabled && hasCommand(key);
    if (key == QLatin1String("Contrast") && g.AudioReady == 0) can = false;
    a->setEnabled(can);
  }
}

void RootForm::BatchCardsAction() {
  auto& g = globals();
  SaveNote();
  {
    MakeCardsForm form(this);
    form.pnPriority->setText(QStringLiteral("把陌生程度从%1到%2的单词制成卡片").arg(m_ranges.main.min).arg(m_ranges.main.max));
    lexor::dialogs().exec(form);
  }
  if (g.MakeCardsBox >= 0) {
    showBusy(true);
    // The whole list, whatever page is shown.
    const auto positions = listPositions(g.WordList, g.BookIndex);
    const int r = corvex::vcBatMakeCards(g.MakeCardsBox, positions);
    showBusy(false);
    if (r == -3) tell("卡片文件添加错误.单词并未被添加到卡片盒.", lexor::MsgIcon::Warning);
  }
  cardBox->refreshCounts();
}

void RootForm::ModifyRowWord() {
  auto& g = globals();
  const int w = m_rows.wordAt(CurRow);
  if (w < 0) return;
  SaveNote();
  g.ModifyWordNum = w;
  {
    ModiWordForm form(this);
    lexor::dialogs().exec(form);
  }
  if (w < static_cast<int>(g.BookIndex.size())) g.RowWordPos[CurRow] = g.BookIndex[static_cast<std::size_t>(w)];
  m_rows.repaintRow(CurRow);
  m_rows.repaintCurrent();
}

void RootForm::PrintRootList() {
  auto& g = globals();
  SaveNote();
  g.PrintMode = -1;
  {
    PrintModeForm mode(this);
    lexor::dialogs().exec(mode);
  }
  if (g.PrintMode == 0) {
    g.PrintCancelled = 0;
    {
      PrintWordForm words(this);
      words.setProperty("Tag", QStringLiteral("Review"));
      lexor::dialogs().exec(words);
    }
    if (g.PrintCancelled != -1) MakeListPrintFile();
  } else if (g.PrintMode == 1) {
    if (MakeCardPrintFile() != -1) StartCardPrinter();
  }
}

int RootForm::MakeListPrintFile() {
  auto& g = globals();
  if (g.PrintFileName.isEmpty()) return -1;
  showBusy(true);
  const auto positions = listPositions(g.WordList, g.BookIndex);
  const int r = corvex::vcCreatePrintFile(lexor::toGbk(g.PrintFileName), positions, g.PrintArrange);
  showBusy(false);
  if (r == -3) {
    tell(kPrintFailed, lexor::MsgIcon::Warning);
    return -1;
  }
  if (g.OpenInWordpad == -1) {
    const corvex::VcReport report = corvex::vcFindWordpad(lexor::toGbk(g.PrintFileName));
    for (const auto& m : report.messages) lexor::messages().show(m.text, lexor::MsgButtons::Ok, lexor::MsgIcon::None, m.title);
  }
  return 0;
}

int RootForm::MakeCardPrintFile() {
  const auto& g = globals();
  showBusy(true);
  const auto positions = listPositions(g.WordList, g.BookIndex);
  const int r = corvex::vcCreateRealCardPrintFile(positions);
  showBusy(false);
  if (r == -3) {
    tell(kPrintFailed, lexor::MsgIcon::Warning);
    return -1;
  }
  return 0;
}

// Exports of the whole list go through the shared export procedure, which
// takes the words from WordList in list order for the root window.
void RootForm::exportList(bool toCd) {
  auto& g = globals();
  if (g.SoundFilesReady == 0) {
    tell(kNoSoundFiles);
    return;
  }
  if (g.ListWordCount <= 0) {
    tell(kNoWordsToExport);  // no file is made
    return;
  }
  SaveNote();
  if (!hasAreaCommand(QStringLiteral("RecordOpForm"))) return;
  g.WordListSource = QStringLiteral("RootForm");
  // The export starts at the list's first word; the page shown stays the
  // start of the next drill or reading.
  const std::int32_t shownFirst = g.PageFirstPos;
  g.PageFirstPos = 0;
  g.RangeWordCount = g.ListWordCount;
  g.RecordToCd = toCd ? 1 : 0;
  runAreaCommand(QStringLiteral("RecordOpForm"));
  g.PageFirstPos = shownFirst;
}

void RootForm::muRecordCD_click() { exportList(true); }

void RootForm::muRecordMp3_click() { exportList(false); }

void RootForm::ToResort(int nSeq) {
  if (nSeq == 0) shuffleToFirstPage();
  DisplayRootPage();
}

void RootForm::SetUpperCase(bool pressed) {
  corvex::vcSetUpperCaseFlag(pressed ? 1 : 0);
  for (auto* w : piWord) w->update();
}

}  // namespace lexmain
