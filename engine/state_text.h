#pragma once
// Per-process state of the text family (see state.h): the card-print reader,
// the meaning-line position of vcPreparePrintedCardMean and the trace file.
#include <QString>
#include <cstddef>
#include <string>

namespace corvex {

struct TextState {
  // realcard.tmp opened by vcOpenCardWordTmp, read whole; m_cardTmpPos is
  // where the next line starts.
  bool m_cardTmpOpen = false;
  std::string m_cardTmp;
  std::size_t m_cardTmpPos = 0;

  // Folder of the last realcard.tmp written; empty before the first.
  QString m_realCardFolder;

  // Read position in the meaning handed out by vcPreparePrintedCardMean.
  std::size_t m_printedMeanPos = 0;

  // tmpcode.txt of vcPrintCode: its path while started, and the lines so far
  // (the whole file is saved at every line so it is never half written).
  QString m_codePath;
  std::string m_codeText;
};

}  // namespace corvex
