#pragma once
// ClozeForm: for each word of the range a sample sentence of the word
// dictionary with the word (or the form of it used there) blanked out and
// its translation; the learner types the missing form. A word without a
// usable sentence is asked by its meaning, and the answer is the word.
// Passes and score as every scored drill.
#include "engine/vcapi/vc_text_sentence.h"
#include "main/drills/typeddrill.h"

#include <string>

class QCheckBox;

namespace lexmain {

class PagePicture;

// The cloze of a word as the drill asks it: a sentence in which no form of
// the word was found counts as no sentence, so the word can be answered.
corvex::ClozeSentence drillCloze(ktcomm::DictObject& dict, const std::string& word, bool* found);

class ClozeForm final : public TypedAnswerDrill {
  Q_OBJECT
 public:
  explicit ClozeForm(QWidget* parent = nullptr);

  const corvex::ClozeSentence& cloze() const { return m_cloze; }
  bool hasSentence() const { return m_cloze.sentenceLength > 0; }

  QCheckBox* ckSoundSentence = nullptr;
  PagePicture* piESentence = nullptr;
  PagePicture* piMean = nullptr;
  QLabel* lbCSentence = nullptr;
  QLabel* SSPanel2 = nullptr;
  QLabel* Label2 = nullptr;
  PagePicture* piMeanHint = nullptr;
  QLabel* lbRight = nullptr;

 protected:
  bool previewKey(QKeyEvent& e) override;
  void prepareWord() override;
  void atPassEnd() override;
  void unload() override;
  void speakOnShow() override { speakSentence(false); }
  void NextDrillWord() override;

 private:
  void build();
  void answer();
  void speakSentence(bool orWord);

  corvex::ClozeSentence m_cloze;
  int AutoSound = -1;
};

}  // namespace lexmain
