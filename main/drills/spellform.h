#pragma once
// SpellForm: dictation over the word range. The word is spoken (or, without
// sound, its meaning shown), the learner types it and presses Enter. A right
// answer smiles, plays its sound and moves on after a short pause; a wrong
// one shows the word over the typed text letter against letter and waits for
// Enter. Passes and score as every scored drill.
#include "main/drills/typeddrill.h"

#include <string>

class QCheckBox;

namespace lexmain {

class MeaningScroll;
class PagePicture;

class SpellForm final : public TypedAnswerDrill {
  Q_OBJECT
 public:
  explicit SpellForm(QWidget* parent = nullptr);

  int wordDegree() const { return WordDegree; }
  bool noSound() const { return NoSound == -1; }

  QCheckBox* ckNoSound = nullptr;
  QCheckBox* ckAutoInc = nullptr;
  QLabel* Panel3D4 = nullptr;
  QLabel* Panel3D5 = nullptr;
  PagePicture* piMean = nullptr;
  MeaningScroll* piMeanScroll = nullptr;  // holds piMean
  PagePicture* piPron = nullptr;
  QLabel* lb = nullptr;
  QLabel* pnDegree = nullptr;
  QLabel* Panel3D6 = nullptr;
  PagePicture* piContrast = nullptr;

 protected:
  bool previewKey(QKeyEvent& e) override;
  void prepareWord() override;
  void unload() override;
  void speakOnShow() override { speakWord(); }
  void NextDrillWord() override;

 private:
  void build();
  void answer();
  void setDegree(int degree);
  void speakWord();
  void ckNoSound_Click();

  int WordDegree = 0;
  int NoSound = 0;
  int MeaningHidden = -1;
  int PronHidden = -1;
  int ContrastOn = 0;
  bool m_revealMeaning = false;
  bool m_voicePlaying = false;  // the asked word is being spoken
  bool m_enterHeld = false;     // Enter came during that voice
  QString m_heldAnswer;  // the meaning drawn after an answer, hidden or not
};

}  // namespace lexmain
