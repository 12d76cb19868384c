#pragma once
// Root-window rules that need no window: the word list of a root with its one
// widening, the root list and caption texts, the status texts, the key table
// with its roll-over to the neighbouring roots, when a root's learn date is
// stamped, and what leaving the window writes.
#include "engine/vcapi/vc_roots.h"
#include "main/review/reviewlist.h"
#include "main/shell/lexorglobals.h"

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace lexmain {

inline constexpr int kRootRows = 7;
inline constexpr int kRootLearnMode = 201;
inline constexpr int kRootReviewMode = 200;

// ---- the word list of a root
// The root's words are the consecutive word numbers first .. first + count - 1;
// a record may say anything, so the run is clipped to the `words` words that
// have both an index entry and a tag. Words pass when their degree lies in the
// main range and their temporary degree in the temporary range. When none
// passes, the temporary range (some word in the main range) or both ranges
// widen to 0-5 once; a root with no words then stays empty.
ReviewListResult buildRootWordList(const RootEntry& root, int words, std::span<const std::int32_t> tags,
                                   std::span<const std::int32_t> tmpDegrees, const ReviewRanges& ranges);

// ---- texts
// Root list entry: learning mode "#" or " " before the root text; review mode
// the text alone.
QString rootListEntry(const RootEntry& root, bool learningMode);
// The entry after stamping: "#" put in front unless it begins with one.
QString stampedListEntry(const QString& entry);
// Caption of the current root: "  12. act = 行动" (type 4) or "  12. act".
QString rootCaption(int listPos, const RootEntry& root, int rootLibId);
// Status panel 1: "共 3页 20词".
QString rootCountText(int pages, int words);

// ---- keys
struct RootKeyState {
  int curPage = 0;
  int maxPage = 0;  // the page scroll bar's maximum
  int curRow = 0;
  int lastRow = 0;  // -1 on an empty page
  bool recall = false;
  bool rootAbove = false;  // the root list has an entry above the current one
  bool rootBelow = false;
  int detailTab = 1;
  std::array<bool, 9> tabUsable{};
};

struct RootKeyAction {
  enum Kind { Nothing, ShowPage, PreviousRoot, NextRoot, MoveRow, DegreeUp, DegreeDown, SetDegree, Speak, DetailTab };
  Kind kind = Nothing;
  int value = 0;  // page, row, degree or tab
  bool consumed = false;
};

// Virtual-key codes: 13 Enter, 32 Space, 33-36 PgUp PgDn End Home, 37-40
// Left Up Right Down, 48-53 the digits 0-5 of the main keyboard.
RootKeyAction rootKeyAction(int vk, const RootKeyState& s);
// Up lowers the degree and wraps 0 to 5; Down raises it and wraps 5 to 0.
int rootDegreeStep(int degree, bool up);

// ---- learn dates
enum class RootTrigger {
  MenuDegree,    // a main degree picked in the pop-up menu
  DigitKey,      // a digit key set a degree
  Browse,        // after the range dialog
  Spell,
  Listen,        // after the range and size checks
  RecallOn,
  RecallOff,
  UpDownKey,
  TempDegree,
  Contrast,
  Tape,
  Cards,
  Print,
};
bool stampsLearnDate(RootTrigger t);
// Gives the root today's learn date when it has none; true when it changed.
bool stampRoot(RootEntry& root, int today);

// ---- saving and leaving
// The 56 bytes of a record as the library stores it (texts zero-padded).
corvex::RootRecord rootRecordBytes(const RootEntry& root);

struct RootSaveResult {
  bool tagsFailed = false;
  bool rootsFailed = false;
};
// Writes the word tags of `book` and every root record into the user's root
// library of type `rootLibId` (replaced only when every record was written).
RootSaveResult writeRootWork(const QString& book, int rootLibId, std::span<const std::int32_t> tags, int tagCount,
                             std::span<const RootEntry> records);

struct RootCloseSteps {
  bool ask = false;         // "保存一切操作结果?"
  bool writeIndex = false;  // the book index, after word editing
};
// A window that did not load writes nothing and asks nothing; one that saved
// through Return asks nothing more.
RootCloseSteps rootCloseSteps(bool loaded, bool saved, bool indexDirty);

inline constexpr char kRootSaveFailed[] = "词根库文件写错误，本次学习的词根日期没有保存.";
inline constexpr char kNoRoots[] = "本书的词根库里没有词根.";
inline constexpr char kNoCategories[] = "本书的类别库里没有类别.";
// The drills and browsing of a range need words; listening needs four.
inline constexpr char kNeedFourWords[] = "该陌生程度范围内至少要4个单词才能进行听力训练。";
inline constexpr char kNoWordsToExport[] = "没有单词，没有生成录音文件。";
// The empty-library and nothing-to-review texts name what the library holds:
// word roots (type 4) or categories (type 5).
QString noRootsText(int rootLibId);
QString nothingToReviewText(int rootLibId);

}  // namespace lexmain
