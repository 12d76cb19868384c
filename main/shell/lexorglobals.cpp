/*
 * Owns the process-wide LexorGlobals block and the procedures that act on it: study resets,
 * notebook flags, the root-library loader, speech, dictionary look-up, and the panel bevels and
 * link styles the windows use. The block lives in a function-local unique_ptr made on first use,
 * so globals() always returns a live object and resetGlobals can swap in a fresh one.
 */
#include "lexorglobals.h"

#include "cmlexorcommon.h"
#include "common/ktcomm.h"
#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"
#include "platform/records.h"
#include "platform/services.h"
#include "vantorcommon.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <memory>

namespace lexmain {

namespace {
std::unique_ptr<LexorGlobals>& block() {
  // Created on the first call of any of these functions; C++ makes that first initialisation
  // happen once.
  static std::unique_ptr<LexorGlobals> g = std::make_unique<LexorGlobals>();
  return g;
}
}  // namespace

LexorGlobals& globals() { return *block(); }

void resetGlobals() {
  block()->WordDict.close();
  block()->PhraseDict.close();
  // Any LexorGlobals reference taken before this call refers to the destroyed block afterwards.
  // The dictionaries are closed first so the new block starts with none open.
  block() = std::make_unique<LexorGlobals>();
}

void ResetStudyGlobals() {
  LexorGlobals& g = globals();
  g.StudyMode = 5;
  g.BookWordCount = 0;
  g.CurPage = 0;
}

void ResetNotebookInUse() {
  const QString no = QStringLiteral("no");
  // Twelve notebook keys, note0inuse to note11inuse, and the card window's key.
  for (int i = 0; i <= 11; ++i) SaveUserSetting(QStringLiteral("note%1inuse").arg(i), no);
  SaveUserSetting(QStringLiteral("usingcard"), no);
  // Only the first three notebooks are known to the outside programs.
  for (int i = 0; i <= 2; ++i) WriteLexor4Ini(globals().UserDir, QStringLiteral("note%1inuse").arg(i), no);
}

std::int32_t GetTodaySerial() { return lexor::clock().today(); }

std::int32_t LoadRootLib() {
  LexorGlobals& g = globals();
  const int count = corvex::vcOpenRootLib(g.RootLibId);
  // Stored even when the open fails, so RootRecordCount reads -1 then.
  g.RootRecordCount = count;
  if (count == -1) return -1;
  std::vector<RootEntry> records;
  // std::max keeps a negative count from becoming a huge size_t; for a count of 0 or less the loop
  // does not run.
  records.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    corvex::RootRecord raw{};
    // Records are read one at a time. A failing read stops the loop, so RootRecords can hold fewer
    // entries than the count returned.
    if (corvex::vcReadRootLib(g.RootLibId, 1, raw) != 0) break;
    lexor::RecordReader r(raw.data(), raw.size());
    RootEntry e;
    // Record layout: two 20-byte text fields at 0 and 20, then four 32-bit values at 40, 44, 48
    // and 52. An unreadable field takes the RootEntry default.
    e.text1 = r.cstr(0, 20).value_or(std::string());
    e.text2 = r.cstr(20, 20).value_or(std::string());
    e.firstWord = r.i32(40).value_or(0);
    e.wordCount = r.i32(44).value_or(0);
    e.spare = r.i32(48).value_or(0);
    e.learnDate = r.i32(52).value_or(-1);
    records.push_back(std::move(e));
  }
  // Closed after a break as well as after a full read.
  corvex::vcCloseRootLib();
  g.RootRecords = std::move(records);
  return count;
}

std::int32_t SpeakWord(const QString& word) {
  LexorGlobals& g = globals();
  const std::string gbk = lexor::toGbk(word);
  const int n = ktcomm::vcMystrlen(gbk);
  // Speaking is -1 only while this call runs.
  g.Speaking = -1;
  std::int32_t result = 1;
  if (g.AudioReady == 0) {
    result = 1;
  } else if (g.SoundFilesReady != 0) {
    // Synthesis speaks only when vcMakeSound returns 3; any other return leaves the result at 1.
    if (corvex::vcMakeSound(gbk) == 3) {
      // The GBK bytes are cut to the length vcMystrlen gives before being decoded back for
      // synthesis.
      SpeakText(lexor::fromGbk(std::string_view(gbk).substr(0, static_cast<std::size_t>(n))));
      result = 3;
    }
  } else {
    SpeakText(lexor::fromGbk(std::string_view(gbk).substr(0, static_cast<std::size_t>(n))));
    result = 3;
  }
  g.Speaking = 0;
  return result;
}

std::int32_t SearchDictWord(const QString& text) {
  LexorGlobals& g = globals();
  const std::string gbk = lexor::toGbk(text);
  // vcIsExpress returning 1 sends the text to the phrase dictionary; any other value sends it to
  // the word dictionary.
  if (corvex::vcIsExpress(gbk) == 1) return ktcomm::vcCmSearchExp(g.PhraseDict, gbk);
  return ktcomm::vcCmSearchWord(g.WordDict, gbk);
}

namespace {
const char kBevel[] = "outerBevel";

void setBevel(QFrame& panel, int bevel) {
  // The bevel is also kept as a dynamic property, so panelBevel reads it back instead of decoding
  // the frame style.
  panel.setProperty(kBevel, bevel);
  switch (bevel) {
    case 1: panel.setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case 2: panel.setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    default: panel.setFrameStyle(QFrame::NoFrame); break;
  }
}
}  // namespace

int panelBevel(const QFrame& panel) {
  const QVariant v = panel.property(kBevel);
  // A panel never given a bevel reads 0.
  return v.isValid() ? v.toInt() : 0;
}
void PanelBevelRaised(QFrame& panel) { setBevel(panel, 2); }
void PanelBevelNone(QFrame& panel) { setBevel(panel, 0); }
void PanelBevelInset(QFrame& panel) { setBevel(panel, 1); }
void PanelBevelRelease(QFrame& panel) {
  // Press and release: only an inset panel goes back to raised, and a flat panel stays flat.
  if (panelBevel(panel) == 1) setBevel(panel, 2);
}

namespace {
void setForeground(QWidget& w, const QColor& c) {
  QPalette p = w.palette();
  // Three roles, so labels, buttons and text widgets all take the colour.
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::ButtonText, c);
  p.setColor(QPalette::Text, c);
  w.setPalette(p);
}
}  // namespace

void LinkHighlightOn(QWidget& label) {
  setForeground(label, QColor(0, 128, 0));
  QFont f = label.font();
  f.setBold(true);
  f.setUnderline(true);
  label.setFont(f);
}

void LinkHighlightOff(QWidget& label) {
  setForeground(label, QColor(128, 64, 0));
  QFont f = label.font();
  f.setBold(false);
  f.setUnderline(false);
  label.setFont(f);
}

void LinkBoldOff(QWidget& label) {
  // Unlike LinkHighlightOff, this keeps any underline.
  setForeground(label, QColor(128, 64, 0));
  QFont f = label.font();
  f.setBold(false);
  label.setFont(f);
}

}  // namespace lexmain
