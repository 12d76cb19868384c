/*
 * Implements the record menu. Each item checks that sound is ready, points the word list at the
 * book's new words, asks the host for a page range and then hands over to an area command.
 * RangeBookPositions later reads the range dialog's PageFirstPos and RangeWordCount to map the
 * range to book positions.
 */
#include "main/learning/recordexport.h"

#include "main/learning/pagetoolbar.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "platform/services.h"

#include <QAction>
#include <QMenu>

namespace lexmain {

std::vector<std::int32_t> RangeBookPositions() {
  auto& g = globals();
  std::vector<std::int32_t> out;
  for (int i = 0; i < g.RangeWordCount; ++i) {
    const int k = g.PageFirstPos + i;
    // A negative start, or a range running past the end of BookIndex, ends the loop, so the result
    // can hold fewer than RangeWordCount entries.
    if (k < 0 || k >= int(g.BookIndex.size())) break;
    out.push_back(g.BookIndex[k]);
  }
  return out;
}

namespace {

// The sound check, the range dialog, then the shared export.
void runExport(PageToolbarHost& host, bool toCd) {
  auto& g = globals();
  if (g.SoundFilesReady == 0) {
    lexor::messages().show(QString::fromUtf8(kNoSoundFiles));
    return;
  }
  g.WordListSource = QStringLiteral("NewWords");
  // The range dialog counts its pages from ListPageCount, so it is set to the whole book before
  // askRange.
  g.ListPageCount = g.BookPageCount;
  g.RangeCancelled = 0;
  if (!host.askRange(QStringLiteral("要录制多少页？"), QStringLiteral("请输入要录制的页数:"),
                     QStringLiteral("录制当前页及后面所有页")))
    return;
  // Set only once the range is accepted; the export dialog reads it to choose its size estimate.
  g.RecordToCd = toCd ? 1 : 0;
  runAreaCommand(QStringLiteral("RecordOpForm"));
}

}  // namespace

void muRecordTape_click(PageToolbarHost& host) {
  auto& g = globals();
  if (g.AudioReady == 0 || g.SoundFilesReady == 0) {
    lexor::messages().show(QString::fromUtf8(kNoTapeSound));
    return;
  }
  g.WordListSource = QStringLiteral("NewWords");
  g.ListPageCount = g.BookPageCount;
  if (!host.askRange(QString(), QString(), QString())) return;
  runAreaCommand(QStringLiteral("RecordForm"));
}

void muRecordCD_click(PageToolbarHost& host) { runExport(host, true); }

void muRecordMp3_click(PageToolbarHost& host) { runExport(host, false); }

QMenu* makeRecordMenu(PageToolbarHost& host, QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("单词录音"), parent);
  menu->setObjectName(QStringLiteral("muRecord"));
  auto* tape = menu->addAction(QStringLiteral("录制成磁带"));
  tape->setObjectName(QStringLiteral("muRecordTape"));
  tape->setEnabled(hasAreaCommand(QStringLiteral("RecordForm")));
  // The lambdas keep a reference to host, which therefore has to outlive the menu.
  QObject::connect(tape, &QAction::triggered, menu, [&host] { muRecordTape_click(host); });
  const bool exports = hasAreaCommand(QStringLiteral("RecordOpForm"));
  auto* cd = menu->addAction(QStringLiteral("录制成CD文件"));
  cd->setObjectName(QStringLiteral("muRecordCD"));
  cd->setEnabled(exports);
  QObject::connect(cd, &QAction::triggered, menu, [&host] { muRecordCD_click(host); });
  auto* mp3 = menu->addAction(QStringLiteral("录制成MP3文件"));
  mp3->setObjectName(QStringLiteral("muRecordMp3"));
  mp3->setEnabled(exports);
  QObject::connect(mp3, &QAction::triggered, menu, [&host] { muRecordMp3_click(host); });
  return menu;
}

}  // namespace lexmain
