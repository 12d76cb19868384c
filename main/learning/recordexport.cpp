#include "main/learning/recordexport.h"

#include "common/mp3.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/pagetoolbar.h"
#include "main/learning/recordexportform.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>

namespace lexmain {

const char kCdDone[] =
    "      录音文件制作完毕。然后您需要用光盘刻录软件的刻录音频CD的功能(和刻录普通数据光盘做法不同）将本文件制作成CD。"
    "只要刚才录制的文件能够用Windows的录音机或其他播放软件进行播放，就说明文件制作成功了。如果文件制作成功，"
    "然而刻录成的CD无法播放，那么就是刻录软件的问题或刻录机的问题或CD播放机的问题了。由于每个刻录软件都不相同，"
    "所以刻录软件的用法请咨询刻录软件厂商。请务必先确认录音文件能够播放，然后搞清楚如何刻录音频CD后再行刻录，以免浪费盘片。";

std::vector<std::int32_t> RangeBookPositions() {
  auto& g = globals();
  std::vector<std::int32_t> out;
  for (int i = 0; i < g.RangeWordCount; ++i) {
    const int k = g.PageFirstPos + i;
    if (k < 0 || k >= int(g.BookIndex.size())) break;
    out.push_back(g.BookIndex[k]);
  }
  return out;
}

int exportFileCount(int count, int perFile) {
  if (perFile <= 0 || perFile >= count) return 1;
  return (count + perFile - 1) / perFile;
}

QString exportPartPath(const QString& base, int part, int parts, const QString& ext) {
  if (parts <= 1) return base + ext;
  return base + QStringLiteral("%1").arg(part, 3, 10, QLatin1Char('0')) + ext;
}

bool exportCdWave(const QString& base, std::span<const std::int32_t> positions, int perFile) {
  return corvex::vcGenWordCdWaveFile(lexor::toGbk(base + QStringLiteral(".wav")), int(positions.size()), positions, 0,
                                     perFile) == 1;
}

bool exportMp3(const QString& base, std::span<const std::int32_t> positions, int perFile) {
  const int count = int(positions.size());
  const int parts = exportFileCount(count, perFile);
  const QString temp = base + QStringLiteral("ktmp3");
  const int r = corvex::vcGenWordMp3WaveFile(lexor::toGbk(temp + QStringLiteral(".wav")), count, positions, 0,
                                             parts > 1 ? perFile : 0);
  bool ok = r == 1;
  for (int part = 1; part <= parts; ++part) {
    const QString wave = exportPartPath(temp, part, parts, QStringLiteral(".wav"));
    if (ok)
      ok = ktcomm::vcEncodeWavToMp3(lexor::toGbk(wave),
                                    lexor::toGbk(exportPartPath(base, part, parts, QStringLiteral(".mp3"))), 16) != -1;
    QFile::remove(wave);  // also after a failure, so no temporary wave stays
  }
  return ok;
}

namespace {


// Range and output dialogs; false when either was cancelled or there are no sounds.
bool prepareExport(PageToolbarHost& host, bool toCd) {
  auto& g = globals();
  if (g.SoundFilesReady == 0) {
    lexor::messages().show(QString::fromUtf8(kNoSoundFiles));
    return false;
  }
  g.ListPageCount = g.BookPageCount;
  g.RangeCancelled = 0;
  if (!host.askRange(QStringLiteral("要录制多少页？"), QStringLiteral("请输入要录制的页数:"),
                     QStringLiteral("录制当前页及后面所有页")))
    return false;
  g.RecordToCd = toCd ? 1 : 0;
  RecordOpForm form(toCd ? QStringLiteral(".wav") : QStringLiteral(".mp3"), host.hostWindow());
  lexor::dialogs().exec(form);
  return !g.RecordFileBase.isEmpty();
}

}  // namespace

void muRecordCD_click(PageToolbarHost& host) {
  if (!prepareExport(host, true)) return;
  auto& g = globals();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  g.WordList = RangeBookPositions();
  const bool ok = exportCdWave(g.RecordFileBase, g.WordList, g.RecordGroupSize);
  g.WordList.clear();
  QApplication::restoreOverrideCursor();
  // A wave file that could not be written is reported, never announced as made.
  lexor::messages().show(QString::fromUtf8(ok ? kCdDone : kRecordFailed));
}

void muRecordMp3_click(PageToolbarHost& host) {
  if (!prepareExport(host, false)) return;
  auto& g = globals();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  g.WordList = RangeBookPositions();
  const bool ok = exportMp3(g.RecordFileBase, g.WordList, g.RecordGroupSize);
  g.WordList.clear();
  QApplication::restoreOverrideCursor();
  lexor::messages().show(QString::fromUtf8(ok ? kMp3Done : kRecordFailed));
}

QMenu* makeRecordMenu(PageToolbarHost& host, QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("单词录音"), parent);
  menu->setObjectName(QStringLiteral("muRecord"));
  auto* tape = menu->addAction(QStringLiteral("录制成磁带"));
  tape->setObjectName(QStringLiteral("muRecordTape"));
  tape->setEnabled(false);
  auto* cd = menu->addAction(QStringLiteral("录制成CD文件"));
  cd->setObjectName(QStringLiteral("muRecordCD"));
  QObject::connect(cd, &QAction::triggered, menu, [&host] { muRecordCD_click(host); });
  auto* mp3 = menu->addAction(QStringLiteral("录制成MP3文件"));
  mp3->setObjectName(QStringLiteral("muRecordMp3"));
  QObject::connect(mp3, &QAction::triggered, menu, [&host] { muRecordMp3_click(host); });
  return menu;
}

}  // namespace lexmain
