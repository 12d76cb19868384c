#pragma once
// The toolbar of the page-learning window: one dispatcher on the button key
// and one procedure per command. The commands reach the window only through
// PageToolbarHost, which the page-learning window implements; everything
// else they need is in the shared state.
#include <QString>
#include <cstdint>
#include <array>
#include <functional>
#include <vector>

class QToolBar;
class QWidget;

namespace lexmain {

// What a search needs of the window that shows its hits.
class SearchHost {
 public:
  virtual ~SearchHost() = default;
  virtual QWidget* hostWindow() = 0;
  // Draws page CurPage.
  virtual void DisplayPage() = 0;
  // Makes row SearchedWordIndex mod 7 current, as a click on its word does.
  virtual void SetSearchedWordToCurrent() = 0;
};

class PageToolbarHost : public SearchHost {
 public:
  virtual int currentRow() const = 0;  // CurRow, always a filled row
  virtual void ToggleRecall() = 0;
  virtual void ToggleSpelling() = 0;
  // The range dialog with these texts (WordListSource, ListPageCount and
  // RangeCancelled prepared by the caller); true unless it was cancelled.
  // RangeWordCount and PageFirstPos then give the run.
  virtual bool askRange(const QString& caption, const QString& label, const QString& allCaption) = 0;
  // The card-box choice for batch card making with this caption; the box in
  // MakeCardsBox (negative when cancelled). Then the cards of the pages.
  virtual void askCardBox(const QString& caption) = 0;
  virtual void MakeCardsOfPages() = 0;
  virtual void refreshCardCounts() = 0;  // pnCardNum(0..7)
  virtual void repaintRowWords() = 0;    // piWord(0..6)
  virtual void repaintCurrentRow() = 0;  // the current row and the current-word pictures
  // LearningSaved := 1; SaveLearning; unload the window.
  virtual void saveAndClose() = 0;
  // The menu muRecord below the Record button.
  virtual void popupRecordMenu() = 0;
};

// Button keys and captions, left to right; "mivo" has no button.
struct ToolbarButton {
  const char* key;
  const char* caption;
  bool check;      // stays pressed
  bool separator;  // a separator follows
};
const std::vector<ToolbarButton>& pageToolbarButtons();
// Fills a toolbar with the buttons (QActions named by key); commands whose
// windows are not built here are disabled.
void buildPageToolbar(QToolBar& bar);
// False for the commands whose windows do not exist yet.
bool pageToolbarKeyAvailable(const QString& key);
// Opens the review of the pages in ReviewPages once the learning records are
// saved; the review area registers it. Until then Focus is disabled.
void setFocusReviewOpener(std::function<void()> opener);

// The dispatcher; `checked` is the pressed state of a check button.
void Toolbar1_ButtonClick(PageToolbarHost& host, const QString& key, bool checked = false);

// Follow-reading over a range (the area command "WaveForm").
void StartContrast(PageToolbarHost& host);
// Timed browsing in book order over a range from the page shown (the area
// command "BrowseForm"), the window hidden meanwhile.
void StartBrowsing(PageToolbarHost& host);
void BatchMakeCards(PageToolbarHost& host);
void FocusReview(PageToolbarHost& host);
void PrintPages(PageToolbarHost& host);
void ModifyCurrentWord(PageToolbarHost& host);
void OpenWordSearch(PageToolbarHost& host);
void ShowProgressReport(PageToolbarHost& host);
void SetUppercase(PageToolbarHost& host, bool pressed);
void SetBookmark(bool pressed);
void ReturnToMain(PageToolbarHost& host);
void StartDictionaryProgram();

// Words on pages not in state 1; the last page counts the words it holds.
std::int32_t GetTotalLearnedWords();
// Words of each degree 0 to 5 over the whole book.
std::array<std::int32_t, 6> degreeCounts();

}  // namespace lexmain
