#pragma once
// The state that every window and module of the main program shares. Windows
// pass nothing else to each other: an opener sets the inputs of the window it
// opens (and presets any output whose unchanged value means "cancelled"),
// loads it, shows it, and reads back what the window left here.
//
// Flags hold -1 for yes and 0 for no unless noted; counts, positions, pages
// and indexes are signed 32-bit; text is QString and becomes GBK bytes at
// every library call.
#include "common/dictionary.h"
#include "suitekit/sidekit.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QFrame;
class QWidget;

namespace lexmain {

// A page record of the page-tag file: twelve 16-bit values (24 bytes on disk).
using PageRecord = std::array<std::uint16_t, 12>;

// A root record in memory: the two 20-byte text fields and the four values.
struct RootEntry {
  std::string text1;  // GBK, up to its first zero byte
  std::string text2;
  std::int32_t firstWord = 0;
  std::int32_t wordCount = 0;
  std::int32_t spare = 0;
  std::int32_t learnDate = -1;
};

struct LexorGlobals {
  // ---- program folder and user
  QString AppPath;        // program folder, no trailing separator
  QString UserDir;        // "<name>.ile", empty while nobody is logged in
  QString LastUserName;
  std::int32_t FirstLogin = 0;  // -1: the splash opened the login window
  QString PrevUserDir;

  // ---- current book or notebook
  QString CurBookFile;
  QString CurBookTitle;
  std::int32_t CurBookClassIdx = 0;
  std::int32_t CurBookIdx = 0;
  std::int32_t BookWordCount = 0;
  std::int32_t BookPageCount = 0;
  std::int32_t ReviewNoteBookFlag = 0;
  std::int32_t CurNotebookIndex = 0;
  std::int32_t IsRootBook = 0;  // 1 for a root or category book
  std::int32_t RootLibId = 0;
  std::int32_t ShowGradeEnabled = 0;
  std::int32_t ShowGradeFlag = 0;
  std::int32_t PagesPerGroup = 0;
  std::int32_t GroupFirstPage = 0;
  std::int32_t GroupLastPage = 0;

  // ---- loaded records of the current book
  std::vector<std::int32_t> BookIndex;
  std::vector<std::int32_t> WordTags;
  std::vector<PageRecord> PageTags;
  std::int32_t BookLibEnd = 0;
  std::int32_t BookIndexDirty = 0;
  std::int32_t ModifyWordNum = 0;
  std::array<std::int32_t, 9> DegreeColors{};

  // ---- current list and page
  std::vector<std::int32_t> WordList;
  std::int32_t ListWordCount = 0;
  std::int32_t ListPageCount = 0;
  std::int32_t CurPage = 0;
  std::int32_t PageFirstPos = 0;
  std::int32_t PageRowCount = 0;
  std::array<std::int32_t, 7> RowWordPos{};
  std::array<std::int32_t, 7> RowWordVisible{};
  std::int32_t StudyMode = 0;  // 1 learn, 2 review, 3 cards, 5 none, 7 roots
  std::int32_t NewLearnedPages = 0;
  std::int32_t SearchedWordIndex = 0;
  QString SearchText;

  // ---- review and intervals
  std::vector<std::int32_t> ReviewPages;
  std::int32_t ReviewPageCount = 0;
  std::int32_t ReviewCancelled = 0;
  std::int32_t ReviewingWrongWords = 0;
  std::array<std::int32_t, 8> Intervals{};
  std::array<std::int32_t, 8> DefaultIntervals{};
  std::array<std::int32_t, 8> UserIntervals{};
  std::int32_t UseDefaultIntervals = 0;

  // ---- root learning
  std::vector<RootEntry> RootRecords;
  std::int32_t RootRecordCount = 0;
  std::vector<std::int32_t> RootList;
  std::int32_t RootListCount = 0;
  std::int32_t RootCount = 0;
  std::int32_t RootReviewMode = 0;  // 300 together, 400 separately
  std::int32_t RootFormMode = 0;    // 201 learn all, 200 review chosen
  std::int32_t AutoReviewAll = 0;

  // ---- sound, speech, dictionaries and notes
  std::int32_t AudioReady = 0;
  std::int32_t SoundFilesReady = 0;
  QString SoundCdMarker;
  std::int32_t Speaking = 0;
  ktcomm::DictObject WordDict;
  ktcomm::ExpDictObject PhraseDict;
  std::int32_t NotesUnavailable = 0;
  std::int32_t NoteMissing = 0;
  QString CurNoteText;

  // ---- word display font
  QString WordFontName;
  std::int32_t WordFontSize = 0;
  std::int32_t WordFontBold = 0;
  std::int32_t WordFontItalic = 0;

  // ---- news messages
  std::int32_t NewMsgCount = 0;
  QString MsgFileName;
  std::int32_t MsgFileLoaded = 0;

  // ---- hand-over between windows
  std::int32_t FormLoadOk = 0;
  std::int32_t EngineResult = 0;
  std::int32_t SelectCancelled = 0;
  std::int32_t HintKind = 0;
  QString WordListSource;
  std::int32_t RangeCancelled = 0;
  std::int32_t RangePageCount = 0;
  std::int32_t RangeWordCount = 0;
  std::int32_t RangeWordsLeft = 0;
  std::int32_t RunWordCount = 0;
  std::int32_t ShownWordPos = 0;
  std::int32_t DrillListPos = 0;
  std::int32_t ExerciseScore = 0;
  std::int32_t MakeCardsBox = 0;
  std::int32_t BrowseCardBox = 0;
  std::int32_t OpenCardBox = 0;
  std::int32_t SelectBoxCancelled = 0;
  std::int32_t MainPileCount = 0;
  std::int32_t PrintCardCount = 0;
  std::int32_t PrintMode = 0;
  QString PrintFileName;
  std::int32_t PrintCancelled = 0;
  std::int32_t PrintArrange = 0;
  std::int32_t OpenInWordpad = 0;
  std::int32_t RecordToCd = 0;
  QString RecordFileBase;
  std::int32_t RecordGroupSize = 0;
  std::int32_t PresetDegreeChoice = 0;
  std::int32_t RecoverBookChoice = 0;
  QString GroupPageBookId;  // the book whose pages per group GroupPageForm sets
  QString NewNotebookName;
  std::int32_t NotebookRenamed = 0;
  std::int32_t RenameNotebookIndex = 0;
  QString SaveToNoteTag;  // source of the "SaveToNoteForm" command: "FromCard", "FromReview" or "FromMenu"
  std::int32_t DeleteMode = 0;
  std::int32_t DeletePageCount = 0;

  // ---- drills
  std::int32_t DrillWordPos = 0;  // list position of the word a drill asks
};

// The one block of the process.
LexorGlobals& globals();
// Back to the values at program start (tests; the dictionaries are closed).
void resetGlobals();

// ---- procedures that go with the shared state

// StudyMode 5, BookWordCount 0, CurPage 0.
void ResetStudyGlobals();
// Marks every notebook and the card window as not in use, in the settings
// store and in lexor4.ini.
void ResetNotebookInUse();
// "<box + 1>-<count>", the caption of a card-box panel, and the panel
// captioned with the box's card count: the one copy the side programs share.
using lexkit::cardBoxCaption;
using lexkit::ShowCardBoxCount;
// Today as a day number (days since 30 December 1899).
std::int32_t GetTodaySerial();
// Loads root library RootLibId into RootRecords: the record count, or -1
// (RootRecords unchanged) when it cannot be opened.
std::int32_t LoadRootLib();
// Speaks a word from the sound library, or by speech synthesis when the
// library lacks it or is not reachable: 1, or 3 when synthesis spoke.
std::int32_t SpeakWord(const QString& word);
// Looks a word (or, for a phrase, the phrase) up in its dictionary; the
// dictionary's search result.
std::int32_t SearchDictWord(const QString& text);

// Bevels of the 3D panels that act as buttons.
void PanelBevelRaised(QFrame& panel);
void PanelBevelNone(QFrame& panel);
void PanelBevelInset(QFrame& panel);
void PanelBevelRelease(QFrame& panel);
int panelBevel(const QFrame& panel);  // 0 none, 1 inset, 2 raised

// Clickable captions.
void LinkHighlightOn(QWidget& label);
void LinkHighlightOff(QWidget& label);
void LinkBoldOff(QWidget& label);

}  // namespace lexmain
