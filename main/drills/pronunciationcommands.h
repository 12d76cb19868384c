#pragma once

namespace lexmain {

// Registers the pronunciation tools with the shell's area command registry,
// once at start-up: "WaveForm" (follow-reading), "RecordForm" (reading onto
// tape) and "RecordOpForm" (the sound export: options dialog, files and
// message). The opener checks the sound device and the recorded sounds,
// sets WordListSource and the range after its range dialog (and RecordToCd
// for the export), then runs the command; nothing opens for an empty range.
void registerPronunciationCommands();

void OpenWaveForm();
void OpenRecordForm();

}  // namespace lexmain
