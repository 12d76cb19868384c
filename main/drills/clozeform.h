#pragma once
// ClozeForm: for each word of the range a sample sentence of the word
// dictionary with the word (or the form of it used there) blanked out and
// its translation; the learner types the missing form. A word without a
// usable sentence is asked by its meaning, and the answer is the word.
// Passes and score as every scored drill.
#include "engine/vcapi/vc_text_sentence.h"
#include "main/drills/drillbase.h"

#include <QTimer>
#include <string>

class QCheckBox;
class QLineEdit;

namespace lexmain {

class PagePanel;
class PagePicture;

// The cloze of a word as the drill asks it: a sentence in which no form of
// the word was found counts as no sentence, so the word can be answered.
corvex::ClozeSentence drillCloze(ktcomm::DictObject& dict, const std::string& word, bool* found);

class ClozeForm final : public ScoredDrill {
  Q_OBJECT
 public:
  enum class State { Asking, Pausing, AwaitNext };

  explicit ClozeForm(QWidget* parent = nullptr);

  State state() const { return m_state; }
  const std::string& currentWord() const { return CurrentWord; }
  const corvex::ClozeSentence& cloze() const { return m_cloze; }
  bool hasSentence() const { return m_cloze.sentenceLength > 0; }
  void finishPause();

  QCheckBox* ckSoundSentence = nullptr;
  QLabel* lbRounds = nullptr;
  QLabel* pnTotal = nullptr;
  PagePicture* piESentence = nullptr;
  PagePicture* piMean = nullptr;
  QLabel* lbCSentence = nullptr;
  QLabel* SSPanel2 = nullptr;
  QLineEdit* teWord = nullptr;
  QLabel* Label2 = nullptr;
  PagePicture* piMeanHint = nullptr;
  QLabel* lbRight = nullptr;
  QLabel* imgWhat = nullptr;
  QLabel* imgGood = nullptr;
  QLabel* imgBad = nullptr;
  QTimer* Timer1 = nullptr;
  PagePanel* btReturn = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  bool previewKey(QKeyEvent& e) override;
  void prepareWord() override;
  void showWordsLeft(int words) override;
  void atPassEnd() override;
  void unload() override;
  void showEvent(QShowEvent* e) override;

 private:
  void build();
  void NextDrillWord();
  void answer();
  void speakSentence(bool orWord);
  void continueAfterPause();

  std::string CurrentWord;
  std::string TypedText;
  corvex::ClozeSentence m_cloze;
  int AutoSound = -1;
  int PauseTicks = 0;
  bool m_speakOnShow = false;
  State m_state = State::Asking;
};

}  // namespace lexmain
