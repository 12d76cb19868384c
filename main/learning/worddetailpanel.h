#pragma once
// The word-detail panel: the user's note on the current word, the detail
// tabs, the main pane with the dictionary sections and the second pane with
// word forms and related words. The page-learning window embeds it; the
// browsing, review and root windows embed the same panel. Each panel keeps
// the word its note was loaded for, so a note is always saved on that word.
#include "main/learning/worddetail.h"

#include <QFrame>
#include <QWidget>
#include <array>
#include <functional>

class QKeyEvent;
class QLabel;
class QSplitter;
class QTextEdit;
class QTimer;

namespace lexmain {

class WordDetailPanel : public QWidget {
  Q_OBJECT
 public:
  explicit WordDetailPanel(QWidget* parent = nullptr);
  friend class DetailConcealScope;

  // Fills the note box, the tabs and both panes for the word; a note still
  // pending for the previous word is saved on that word first. Always 0.
  // What the concealed state (or a stronger `hide`) keeps off is left out.
  int ShowWordDetail(const QString& word, int tab, DetailHide hide = DetailHide::Nothing);
  // No current word (an empty list or root): a pending note is saved on its
  // word, then the panel is empty and the note box closed, so that nothing
  // of an earlier word stays on show or takes a note.
  void showNoWord();

  // The concealed state. While a window asks, it sets the kind of answer it
  // asks for; the panel then keeps that off every word whose answer
  // `revealed` does not report as given (judged, skipped, clicked). Without
  // `revealed` nothing is given until the state is lifted. Setting or lifting
  // it shows the current word again.
  void setConcealment(DetailHide kind, std::function<bool()> revealed = {});
  DetailHide concealment() const { return m_conceal; }
  // The shown word's answer was revealed or hidden again: shows it anew.
  void answerRevealChanged();
  // Puts the section first in the main pane (nothing when it is not shown).
  int ShowDetailSection(int section);
  void pnDetail_Click(int index);
  // Saves the note box when it changed since the word was shown.
  void SaveNote();
  void SelectSentence();
  // The selection step after a double click: selects the line and speaks it.
  void timerSelect_Timer();

  // Keys pressed in either pane go to the window (Form_KeyDown).
  void setFormKeyDown(std::function<void(QKeyEvent*)> handler) { m_formKeyDown = std::move(handler); }

  const std::vector<int>& detailKinds() const { return m_layout.kinds; }
  bool tabEnabled(int i) const;
  // Whether the tab's caption is lit as the section in front.
  bool tabLit(int index) const;
  int curDetailTab() const { return m_curDetailTab; }
  void setCurDetailTab(int tab) { m_curDetailTab = tab; }
  const QString& curWordText() const { return m_word; }
  const QString& noteWord() const { return m_noteWord; }
  bool noteChanged() const { return m_noteChanged; }
  void clearNoteChanged() { m_noteChanged = false; }
  bool noteHasFocus() const { return m_noteHasFocus; }
  // The phrase/word kind of the shown text (vcIsExpress).
  bool showingPhrase() const { return m_phrase; }

  // Controls, named as the windows name them.
  QSplitter* spliterDetail = nullptr;
  QTextEdit* teNote = nullptr;
  QFrame* SSPanel9 = nullptr;
  std::array<QLabel*, kDetailTabs> pnDetail{};
  QTextEdit* rtfMainDetail = nullptr;
  QLabel* lbMargin = nullptr;
  // Placed by the host window in its left column.
  QTextEdit* rtfSecondDetail = nullptr;
  QTimer* timerSelect = nullptr;

  // Colours the first occurrence of each section heading.
  static void ColorDetailHeadings(QTextEdit& box);

 signals:
  void detailTabChanged(int tab);     // a tab was clicked
  void noteEdited();                  // the user changed the note box
  void noteFocusChanged(bool inNote);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setMainText(const std::string& gbk);
  void teNote_MouseDown();
  void dropTypedIntoPlaceholder();
  void clearAll();
  void lightTab(int index);  // -1: none

  DetailLayout m_layout;
  DetailHide m_conceal = DetailHide::Nothing;
  std::function<bool()> m_revealed;
  QString m_asked;        // the word last asked for, shown or not
  DetailHide m_askedHide = DetailHide::Nothing;
  DetailHide m_shownHide = DetailHide::Nothing;  // what the panes leave out now
  int m_curDetailTab = 1;
  bool m_phrase = false;
  QString m_word;         // CurWordText
  QString m_noteWord;     // the word the note box belongs to
  QString m_noteLoaded;   // its note as loaded
  bool m_noteMissing = true;
  bool m_noteEnabled = false;
  bool m_noteChanged = false;
  bool m_noteHasFocus = false;
  std::function<void(QKeyEvent*)> m_formKeyDown;
};

// A drill run over a window's words: the panel keeps the whole word off
// while it runs, then shows the current word as the window's mode wants.
class DetailConcealScope {
 public:
  DetailConcealScope(WordDetailPanel* panel, DetailHide kind);
  ~DetailConcealScope();
  DetailConcealScope(const DetailConcealScope&) = delete;
  DetailConcealScope& operator=(const DetailConcealScope&) = delete;

 private:
  WordDetailPanel* m_panel;
  DetailHide m_before = DetailHide::Nothing;
  std::function<bool()> m_revealedBefore;
  friend class WordDetailPanel;
};

}  // namespace lexmain
