/*
 * Binds the three pronunciation area commands to handlers. Two of them build their window over the
 * active window and run it modally through the dialog service, and the third runs the sound
 * export. Each window lives only for that one modal run.
 */
#include "main/drills/pronunciationcommands.h"

#include "main/drills/exportprocedure.h"
#include "main/drills/recordform.h"
#include "main/drills/waveform.h"
#include "main/shell/areacommands.h"
#include "platform/services.h"

#include <QApplication>
#include <QTimer>

namespace lexmain {

void OpenWaveForm() {
  WaveForm form(QApplication::activeWindow());
  form.timerBegin->start();
  lexor::dialogs().exec(form);
}

void OpenRecordForm() {
  RecordForm form(QApplication::activeWindow());
  lexor::dialogs().exec(form);
}

void registerPronunciationCommands() {
  registerAreaCommand(QStringLiteral("WaveForm"), OpenWaveForm);
  registerAreaCommand(QStringLiteral("RecordForm"), OpenRecordForm);
  registerAreaCommand(QStringLiteral("RecordOpForm"), RunSoundExport);
}

}  // namespace lexmain
