#pragma once
// BrowseForm: timed browsing. The words of a run pass one by one in a big
// black panel, each spoken one to eight times, with the four words before it
// above, the word details and the note below, a spell box and the card
// boxes. The cycle itself is BrowseMachine (browselogic.h); this window
// drives it with its word timer and the end of each spoken word, and draws.
//
// The opener sets WordListSource ("NewWords" book order, anything else list
// order), PageFirstPos, RangeWordCount and, for list order, WordList, with
// the book library, BookIndex and WordTags loaded; for book order also
// PageTags. Degrees and page states change in memory only; the opener
// writes the files. Notes, card boxes and the settings are written at once.
#include "main/review/browselogic.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;

namespace lexmain {

class CardBoxPanel;
class PagePanel;
class PagePicture;
class WordDetailPanel;

class BrowseForm final : public QDialog, private BrowseHost {
  Q_OBJECT
 public:
  explicit BrowseForm(QWidget* parent = nullptr);  // the load
  ~BrowseForm() override;

  BrowseMachine& machine() { return *m_machine; }
  void SetDegree(int degree);
  // The key table; true when the key was taken.
  bool FormKeyDown(int key, bool keypad);
  void ToolbarBrowse_ButtonClick(const QString& key);
  void ToolbarBrowse_ButtonMenuClick(const QString& key);
  void piBrowse_Click();
  void teSpell_Enter();
  QAction* toolButton(const QString& key) const;
  QString statusText(int panel) const;

  // How a word is spoken; the window calls speechDone on the machine when
  // it has played. Tests replace it.
  std::function<void(const QString&)> speaker;
  // The page-learning window's status panels 3 and 4 (book order).
  static void setPageStatusWriter(std::function<void(const QString&, const QString&)> writer);

  // ---- controls
  QToolBar* ToolbarBrowse = nullptr;
  QMenu* muReadTimes = nullptr;
  CardBoxPanel* cardBox = nullptr;
  std::array<PagePicture*, 4> piWord{};
  std::array<PagePicture*, 4> piMean{};
  std::array<PagePicture*, 4> Picture1{};
  PagePicture* piBrowse = nullptr;
  QLabel* pnBrowseDegree = nullptr;
  QLineEdit* teSpell = nullptr;
  WordDetailPanel* detail = nullptr;
  QLabel* lbKeyHelp = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QTimer* TimerBrowse = nullptr;
  QTimer* timerWait = nullptr;
  bool meaningDrawn() const { return m_meaningNow; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void reject() override;

 private:
  // BrowseHost
  void startTimer() override;
  void stopTimer() override;
  void setTimerInterval(int ms) override;
  void speak(const QString& word) override;
  QString wordAt(int pos) override;
  void wordShown() override;
  void showMeaning() override;
  void saveNoteIfEdited() override;
  bool askRestart() override;
  void closeWindow() override;
  void pageMarked(int newLearnedPages) override;
  void statusChanged() override;
  int today() override;

  void buildWindow();
  void buildToolbar();
  void paintBig(QPainter& p);
  void paintRecent(int row, int part, QPainter& p);
  void speakWithSoundService(const QString& word);
  void closeOnce();

  std::unique_ptr<BrowseMachine> m_machine;
  std::array<QLabel*, 4> m_status{};
  QFont m_wordFont;
  QFont m_pronFont;
  QFont m_meanFont;
  int m_wordHeight = 0;
  int m_startTicks = 0;
  bool m_meaningNow = false;
  bool m_closed = false;
};

}  // namespace lexmain
