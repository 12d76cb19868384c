/*
 * Exports the pronunciations of a word list to sound files: RunSoundExport() shows the record
 * options dialog, then writes one CD wave file or a set of MP3 files and reports the outcome. For
 * MP3 the engine first writes temporary waves named after the base, and each part is encoded and
 * its temporary wave deleted.
 */
#include "main/drills/exportprocedure.h"

#include "common/mp3.h"
#include "engine/vcapi/vcapi.h"
#include "main/drills/pronunciationwords.h"
#include "main/drills/recordopform.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QApplication>
#include <QFile>

namespace lexmain {

const char kCdDone[] =
    "      录音文件制作完毕。然后您需要用光盘刻录软件的刻录音频CD的功能(和刻录普通数据光盘做法不同）将本文件制作成CD。"
    "只要该文件能够用Windows的录音机或其他播放软件进行播放，就说明文件制作成功了。如果文件制作成功，"
    "然而刻录成的CD无法播放，那么就是刻录软件的问题或刻录机的问题或CD播放机的问题了。由于每个刻录软件都不相同，"
    "所以刻录软件的用法请咨询刻录软件厂商。请务必先确认录音文件能够播放，然后搞清楚如何刻录音频CD后再行刻录，以免浪费盘片。";
// Used in place of kCdDone when pronunciationListMode() returns 1 for the list source.
const char kCdDonePage[] =
    "      录音文件制作完毕。然后您需要用光盘刻录软件的刻录音频CD的功能(和刻录普通数据光盘做法不同）将本文件制作成CD。"
    "只要刚才录制的文件能够用Windows的录音机或其他播放软件进行播放，就说明文件制作成功了。如果文件制作成功，"
    "然而刻录成的CD无法播放，那么就是刻录软件的问题或刻录机的问题或CD播放机的问题了。由于每个刻录软件都不相同，"
    "所以刻录软件的用法请咨询刻录软件厂商。请务必先确认录音文件能够播放，然后搞清楚如何刻录音频CD后再行刻录，以免浪费盘片。";

// One wave file named base plus ".wav"; success only when the engine returns 1.
bool exportCdWave(const QString& base, std::span<const std::int32_t> positions, int perFile) {
  return corvex::vcGenWordCdWaveFile(lexor::toGbk(base + QStringLiteral(".wav")), int(positions.size()), positions,
                                     0, perFile) == 1;
}

bool exportMp3(const QString& base, std::span<const std::int32_t> positions, int perFile) {
  const int count = int(positions.size());
  const int parts = exportFileCount(count, perFile);
  const QString temp = base + QStringLiteral("ktmp3");
  // perFile is passed only when there is more than one part; for a single part 0 is passed.
  const int r = corvex::vcGenWordMp3WaveFile(lexor::toGbk(temp + QStringLiteral(".wav")), count, positions, 0,
                                             parts > 1 ? perFile : 0);
  bool ok = r == 1;
  // Every numbered part is encoded, not only the first.
  for (int part = 1; part <= parts; ++part) {
    const QString wave = exportPartPath(temp, part, parts, QStringLiteral(".wav"));
    // After the first failure ok stays false and later parts are not encoded, but their waves are
    // still deleted.
    if (ok)
      ok = ktcomm::vcEncodeWavToMp3(lexor::toGbk(wave),
                                    lexor::toGbk(exportPartPath(base, part, parts, QStringLiteral(".mp3"))), 16) != -1;
    QFile::remove(wave);  // also after a failure, so no temporary wave stays
  }
  return ok;
}

void RunSoundExport() {
  LexorGlobals& g = globals();
  const bool toCd = g.RecordToCd == 1;
  {
    RecordOpForm form(QApplication::activeWindow());
    lexor::dialogs().exec(form);
  }
  // Nothing is exported when the dialog leaves RecordFileBase empty.
  if (g.RecordFileBase.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::vector<std::int32_t> positions = exportWordPositions(g.WordListSource);
  const bool ok = toCd ? exportCdWave(g.RecordFileBase, positions, g.RecordGroupSize)
                       : exportMp3(g.RecordFileBase, positions, g.RecordGroupSize);
  QApplication::restoreOverrideCursor();
  // A file that could not be written is reported, never announced as made.
  const char* done = toCd ? (pronunciationListMode(g.WordListSource) == 1 ? kCdDonePage : kCdDone) : kMp3Done;
  lexor::messages().show(QString::fromUtf8(ok ? done : kRecordFailed));
}

}  // namespace lexmain
