#pragma once
// What the scored drills (spelling, cloze, missile quiz) share: the range
// they run over, the pass scheme with its captions, the wrong-word notebook,
// and the key preview. Waits are explicit states of the drill: a drill
// ignores answers while it pauses, while an effect sound or a word plays, so
// no answer is counted twice and no word is skipped.
#include "suitekit/drillscore.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

class QKeyEvent;
class QLabel;

namespace lexmain {

// The words of the range that the opener set (RangeWordCount words of
// WordList from PageFirstPos), cut to the list that really exists.
int drillRangeCount();
// Word number, library position and tag (null when missing) of offset i.
std::int32_t drillWordNumber(int offset);
std::int32_t drillWordPosition(int offset);
std::int32_t* drillWordTag(int offset);

// A number as the captions write it: one blank for the sign when >= 0.
QString signedNumber(int n);
// "第 " + pass + " 遍".
QString passCaption(int pass);

// Appends a word answered wrong to the wrong-word notebook note12, only in
// pass 1 and never while note12 itself is reviewed; the notebook being
// learned stays current. The engine's failure messages are shown.
void AppendWrongWord(const std::string& word, std::int32_t position, int pass);

class ScoredDrill : public QDialog {
  Q_OBJECT
 public:
  // True when the drill closed because every word was answered right: the
  // opener then shows the score board.
  bool finishedAllRight() const { return m_finished; }
  const lexkit::DrillScore& drillScore() const { return m_score; }
  // Waiting for a sound or a word's voice to end (answers are ignored then).
  bool soundBusy() const;
  // Offset in the range of the word being asked.
  int offset() const { return m_score.offset(); }

 protected:
  explicit ScoredDrill(QWidget* parent);

  // Routes the key presses of the window and of every control in it to
  // previewKey() before the controls see them.
  void previewKeys();
  // True when the key was used up.
  virtual bool previewKey(QKeyEvent& e) = 0;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int r) override;
  // Stores the window's settings as it closes.
  virtual void unload() {}
  // Speech waits for the window: false while it is hidden, and then
  // speakOnShow() runs once it is shown.
  bool readyToSpeak();
  virtual void speakOnShow() {}
  void showEvent(QShowEvent* e) override;

  // Score 100, pass 1, before the first word; lbRounds shows "第 1 遍".
  void startScoredDrill(QLabel* rounds);
  // The shared search for the next word. Closes the window when every word
  // is right; otherwise captions and prepareWord(). False when closing.
  bool searchNextWord();
  virtual void atPassEnd() {}
  virtual void prepareWord() = 0;
  virtual void showWordsLeft(int words) = 0;

  std::int32_t wordPosition() const { return drillWordPosition(m_score.offset()); }
  std::int32_t* wordTag() const { return drillWordTag(m_score.offset()); }
  void markRight() { m_score.markRight(); }
  void markWrong() { m_score.markWrong(); }
  void appendWrongWord(const std::string& word);
  bool closing() const { return m_closing; }

  // Counts a sound or voice that plays to its end while the event loop runs.
  class SoundScope {
   public:
    explicit SoundScope(ScoredDrill& d) : m_d(d) { ++m_d.m_sounds; }
    ~SoundScope() { --m_d.m_sounds; }
    SoundScope(const SoundScope&) = delete;
    SoundScope& operator=(const SoundScope&) = delete;

   private:
    ScoredDrill& m_d;
  };

  QLabel* m_rounds = nullptr;

 private:
  lexkit::DrillScore m_score{0};
  bool m_finished = false;
  bool m_closing = false;
  bool m_speakOnShow = false;
  int m_sounds = 0;
};

}  // namespace lexmain
