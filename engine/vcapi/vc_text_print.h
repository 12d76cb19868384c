#pragma once
// Print files and card printing.
//
// A print file is an RTF document (code page 936) in one of the layouts below,
// or plain text (layout 3: a word line and a meaning line per word, CR LF);
// the plain layout is also the transfer file the notebooks import. The card
// text file realcard.tmp holds the words one a line, "@@@@", then a printed
// pronunciation line and a meaning line per word; the card printing program
// reads it back through the readers here. Every file is written through the
// save helper: a failed write leaves no half file and gives -3.
#include "engine/vcapi/vc_notes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvex {

// Layouts: 0 word, pronunciation, meaning; 1 word, meaning, pronunciation;
// 2 pronunciation, word, meaning; 3 plain text; 4 an empty paragraph per word.
enum PrintLayout : int {
  PrintWordPronMean = 0,
  PrintWordMeanPron = 1,
  PrintPronWordMean = 2,
  PrintPlainText = 3,
  PrintEmptyLines = 4,
};

// The print file of these book words (the book library must be open). 0, or -3
// when it cannot be written.
int vcCreatePrintFile(std::string_view path, std::span<const std::int32_t> positions, int layout);
// The same for cards (the card library must be open).
int vcCreateCardPrintFile(std::string_view path, std::span<const std::int32_t> cardIds, int layout);

// realcard.tmp for these book words (meanings trimmed as 88-byte fields) or
// cards, written in the current (user) folder, never in the shared program
// folder; the card printer is started there (vcStartCardPrinter). 0 or -3.
int vcCreateRealCardPrintFile(std::span<const std::int32_t> positions);
int vcCreateRealCardPrintFileFromCards(std::span<const std::int32_t> cardIds);
// Where the last realcard.tmp was written (the current folder before any).
std::string realCardFolder();

// Readers of realcard.tmp in the current folder.
int vcOpenCardWordTmp();  // 0, or -1 when it is missing
void vcCloseCardWordTmp();
// The next line (at most 39 bytes with its line end; a longer line goes on at
// the next call), trailing blanks and line ends removed: 0 for "@@@@" (any
// case), else its length; -1 at the end.
int vcGetWordFromRealCardFile(std::string& line);
int vcGetPronFromRealCardFile(std::string& line);  // its length, or -1
// The next line (at most 89 bytes with its line end; the rest of a longer line
// is skipped), trimmed and broken into lines of 22 bytes joined by CR; its
// length, or -1.
int vcGetMeanFromRealCardFile(std::string& line);

// Hands out the CR-separated lines of a broken meaning, one per call: flag -1
// starts a new meaning (-1). Each call gives the next line and its length in
// characters; -1 for an empty line and once the meaning is used up. A line of
// more than 30 bytes is handed out 30 bytes (whole characters) at a time.
int vcPreparePrintedCardMean(std::string_view text, std::string& line, int flag);

// Opens a print file in the desktop's word processor. Result 1 when it was
// handed over; 0 when it could not be: a missing file comes with the notice
// for the user ("找不到wordpad.exe。请您自己用WORD或写字板打开文件。", titled
// "澄心记 2003"); a file the desktop cannot open was reported by the opener.
VcReport vcFindWordpad(std::string_view path);
// Starts the card printing program prtcrd.exe (of the current folder, else the
// program folder) in the folder of the last realcard.tmp. 33 when it started,
// 2 when it could not be started.
int vcStartCardPrinter();
// Trace lines in tmpcode.txt of the current folder: line 0 starts the file,
// each line is "(i + 1)text", line 180 is the last. 0 written, -1 when no file
// is started, -3 when it cannot be written.
int vcPrintCode(int line, std::string_view text);

}  // namespace corvex
