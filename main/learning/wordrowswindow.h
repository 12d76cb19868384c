#pragma once
// The seven word rows of the review and root windows as one piece: the row
// controls and the state they draw from belong to the window, the view holds
// references to them and does what both windows do with their rows (drawing,
// filling a page of the word list, moving the current row, the degree digit,
// the phonetics and the long-meaning strip).
#include "main/learning/wordlist.h"
#include "main/learning/worddetailpanel.h"
#include "main/learning/wordrows.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPainter;
class QPushButton;
class QRect;
class QScrollBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace lexmain {

class CardBoxPanel;
class PagePanel;
class PagePicture;
class WordDetailPanel;

inline constexpr int kWordRowCount = 7;

using RowPictures = std::array<PagePicture*, kWordRowCount>;
using RowPanels = std::array<PagePanel*, kWordRowCount>;
using RowNumbers = std::array<int, kWordRowCount>;

// When a row whose meaning is not drawn has its meaning width set back to 0:
// whenever its meaning is meant to be shown (the review window), or only when
// the row holds no word (the root window).
enum class MeanWidthReset { WhenShown, WhenEmpty };

// The callbacks of the row controls, set by the window.
struct WordRowHandlers {
  std::function<void(int row, int button, int x)> wordDown;
  std::function<void(int row, int button)> meanDown;
  std::function<void(int button)> meanUp;
  std::function<void(int row, int button)> pronDown;
  std::function<void(int row)> degreeClick;
  std::function<void(int row)> tmpDegreeClick;
};

struct WordRowsView {
  RowPictures& word;
  RowPictures& mean;
  RowPanels& degree;
  RowPanels& tmpDegree;
  RowPictures& pron;
  PagePicture*& curWord;
  PagePicture*& curMean;
  PagePicture*& curPron;
  PagePicture*& longMean;
  RowNumbers& offset;     // how far each row's phonetics are scrolled
  RowNumbers& meanWidth;  // how wide each row's meaning drew
  std::vector<int>& meaningShown;  // list place: -1 while its meaning shows
  int& curRow;
  int& lastRow;
  MeanWidthReset reset;

  // The colour of a row's word; none past the rows.
  QColor wordColour(int row) const;
  // Word number of the row, -1 for an empty row.
  int wordAt(int row) const;
  // A row that shows a word and its degree.
  bool rowFilled(int row) const;
  // How wide the meaning of the word at pos draws in the rows' font.
  int measureMeaning(int pos) const;

  void paintWord(int row, QPainter& p) const;
  void paintMean(int row, QPainter& p);
  void paintPron(int row, QPainter& p) const;
  void repaintRow(int row) const;
  void repaintCurrent() const;

  // Makes the rows on client, row r at top(r), and the current-word bar
  // (its panel into curPanel); the view paints them, the handlers take the
  // mouse.
  void build(QWidget* client, const std::function<int(int)>& top, const WordRowFonts& fonts,
             const WordRowHandlers& on, QFrame*& curPanel);

  // Lays out the page CurPage of the word list: the rows past the list
  // empty, the others filled (their temporary degree from tmpDegrees, then
  // filled(row, word) runs), the page bar on CurPage without its signal, the
  // current-word bar repainted. Sets lastRow.
  void showListPage(const std::vector<std::int32_t>& tmpDegrees, const std::function<void(int, int)>& filled,
                    QScrollBar* pageBar);

  // Makes row the current row and repaints it, the row that was current and
  // the current-word bar.
  void moveCurrentRow(int row);

  // Shows a degree on a row and stores it in the book's word tags.
  void paintRowDegree(int row, int degree);

  // Puts the degree chosen from the degree menu on a row: a temporary one
  // on its temporary degree (and into tmpDegrees), a main one, after
  // beforeMain(word) ran, on its degree and the book's tags. chosen goes back
  // to -1. False when no degree (0 to 5) was chosen.
  bool applyChosenDegree(int row, bool temporary, int& chosen, std::vector<std::int32_t>& tmpDegrees,
                         const std::function<void(int)>& beforeMain);

  // A left click on a row's meaning: in meaning recall (recall) it shows or
  // hides the meaning; else every other click opens the degree menu through
  // chooseDegree, menuReArm (-1 after it opened) telling which.
  void meanLeftClick(int row, bool recall, int& menuReArm, const std::function<void()>& chooseDegree);

  // A click on a row's phonetics; true when the word is to be spoken.
  bool pronClicked(int row, int button);

  // Shows the row's meaning on the long-meaning strip (ending at rightEdge
  // of client) when it is too wide for the row; longMeanPos becomes its word.
  void showLongRowMeaning(int row, const QWidget* client, int rightEdge, int& longMeanPos);
};

// The controls the review and the root window both have, under their given
// names; each window builds them on itself (Qt's parent chain owns them).
struct WordRowsControls {
  // reset: when a row's meaning width goes back to 0; lastRow: the last
  // filled row before the first page is shown.
  WordRowsControls(MeanWidthReset reset, int lastRow);
  WordRowsControls(const WordRowsControls&) = delete;
  WordRowsControls& operator=(const WordRowsControls&) = delete;
  virtual ~WordRowsControls() = default;

  // The rows' mouse handlers, which each window has under these names (the
  // word's own handler differs between the windows).
  virtual void piMean_MouseDown(int row, int button) = 0;
  virtual void piMean_MouseUp(int button) = 0;
  virtual void Picture1_MouseDown(int row, int button) = 0;
  virtual void pnDegree_Click(int row) = 0;
  virtual void pnTmpDegree_Click(int row) = 0;

  QToolBar* ToolbarReview = nullptr;
  std::array<PagePicture*, kWordRowCount> piWord{};
  std::array<PagePicture*, kWordRowCount> piMean{};
  std::array<PagePanel*, kWordRowCount> pnDegree{};
  std::array<PagePanel*, kWordRowCount> pnTmpDegree{};
  std::array<PagePicture*, kWordRowCount> Picture1{};
  QScrollBar* hsPage = nullptr;
  QFrame* pnCurWord = nullptr;
  PagePicture* piCurWord = nullptr;
  PagePicture* piCurMean = nullptr;
  PagePicture* piCurPron = nullptr;
  PagePicture* piLongMean = nullptr;
  QFrame* piDegree = nullptr;
  QComboBox* lsDegreeMin = nullptr;
  QComboBox* lsDegreeMax = nullptr;
  QComboBox* lsTmpMin = nullptr;
  QComboBox* lsTmpMax = nullptr;
  QPushButton* btSetRangeOk = nullptr;
  QCheckBox* ckAutoHide = nullptr;
  WordDetailPanel* detail = nullptr;
  CardBoxPanel* cardBox = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QTimer* TimerHint = nullptr;

  // ---- the rows' state
  std::vector<int> MeaningShown;  // list place: -1 while its meaning shows
  std::array<int, kWordRowCount> MeanWidth{};
  std::array<int, kWordRowCount> RowOffset{};  // how far each row's phonetics are scrolled
  int CurRow = 0;
  int LastRow;

  // The toolbar button with that key; none when there is no such button.
  QAction* toolButton(const QString& key) const;
  // Shuffles the word list and goes back to its first page (the window
  // draws the page itself).
  void shuffleToFirstPage() const;
  // The main and temporary ranges the four range lists show.
  ReviewRanges rangesOnLists() const;
  // Shows r on the four range lists; `lock` is -1 meanwhile, so that the
  // lists' change handlers do nothing.
  void showRangesOnLists(const ReviewRanges& r, int& lock);
  // A main-range list changed (nothing while lock is -1): the temporary range
  // goes back to 0-5, rebuild makes the list again, and the range panel
  // closes when it is set to close by itself.
  void mainRangeChanged(int& lock, const std::function<void()>& rebuild);
  // A temporary-range list changed: rebuild, then close as above.
  void tmpRangeChanged(int lock, const std::function<void()>& rebuild);
  // Makes list the word list: every meaning shown, the page count, the page
  // bar on its first page.
  void takeWordList(std::vector<std::int32_t>&& list);
  // An empty page: no current row and nothing of an earlier word in the
  // detail panel (a note typed before still reaches its word).
  void showNoCurrentWord();

  bool loaded() const { return m_loaded; }
  ReviewRanges ranges() const { return m_ranges; }

 protected:
  // The rows' handlers: wordDown for the word, the handlers above for the rest.
  WordRowHandlers rowHandlers(std::function<void(int row, int button, int x)> wordDown);
  // Opens the book's library for the window's pictures (the note database
  // first); says so and gives false when it cannot be opened.
  bool openBookLibrary();

  QWidget* m_client = nullptr;
  ReviewRanges m_ranges;
  bool m_loaded = false;
  bool m_unloaded = false;
  bool m_hidMain = false;
  // The word rows: drawing, paging and the current row.
  WordRowsView m_rows;
};

// The start both windows share: the window's name, not quitting the
// program when it closes, build (which makes hintTimer), then load; when it
// loaded, the usage hint of `hintSetting` (kind `hintKind`) is timed, saving
// the note before it shows. True when it loaded.
bool openRowsWindow(QWidget& window, const QString& name, const std::function<void()>& build,
                    const std::function<bool()>& load, QTimer*& hintTimer, const QString& hintSetting, int hintKind,
                    const std::function<void()>& saveNote);

// A label with this text placed at `at` on parent.
QLabel* placeLabel(QWidget* parent, const QString& text, const QRect& at);

// The panel over the left of the client area that picks the main and the
// temporary degree ranges: two pairs of lists of the degrees 0 to 5, the
// auto-close box with its caption, and a close button that hides the panel.
// The temporary lists are smaller (14 pixels, 24 high) with smallTmpLists,
// else like the main ones. The controls go into the window's members; a
// change of a list runs minChanged, maxChanged or tmpChanged. The panel
// starts hidden; the window connects the auto-close box.
struct DegreeRangeControls {
  QFrame*& panel;
  QComboBox*& degreeMin;
  QComboBox*& degreeMax;
  QComboBox*& tmpMin;
  QComboBox*& tmpMax;
  QCheckBox*& autoHide;
  QPushButton*& ok;
};
void buildDegreeRangePanel(QWidget* client, const QString& autoHideCaption, bool smallTmpLists,
                           const DegreeRangeControls& out, const std::function<void()>& minChanged,
                           const std::function<void()>& maxChanged, const std::function<void()>& tmpChanged);

// A drill that asks the words of the list runs over the window: while it
// runs nothing of those words is readable here (the rows, the current-word
// bar and the long-meaning strip are hidden, the detail panel concealed);
// all comes back as it was when the drill ends.
class AskedWordsCover {
 public:
  explicit AskedWordsCover(WordRowsControls& window);
  ~AskedWordsCover();
  AskedWordsCover(const AskedWordsCover&) = delete;
  AskedWordsCover& operator=(const AskedWordsCover&) = delete;

 private:
  std::vector<std::pair<QWidget*, bool>> m_hidden;  // each widget and whether it was shown
  DetailConcealScope m_detail;
};

// The vertical page bar ("hsPage") at `at` on client, on page 0 of 0.
QScrollBar* buildPageBar(QWidget* client, const QRect& at);

// The status bar ("StatusBar1") under the window's layout with a sunken panel
// into panels for each of `widest`, the longest text that panel shows: each
// panel is as wide as its text in the bar's font, and the last one takes the
// spare width, so that no text is cut in a window of fixed width.
QStatusBar* buildStatusPanels(QWidget* window, QVBoxLayout* layout, std::span<const QString> widest,
                              std::span<QLabel*> panels);

// The toolbar keys both windows run alike: "Range" opens or closes the
// range panel, "ReSort" runs resort, "Uppercase" runs setUppercase with the
// state of its button. False for any other key.
bool runRowsToolKey(const QString& key, QWidget* rangePanel, const QAction* uppercase,
                    const std::function<void()>& resort, const std::function<void(bool)>& setUppercase);

}  // namespace lexmain
