#pragma once
// The hint window ("日积月累"): the usage tips of one activity (HintKind),
// one at a time. Its check box decides, per user, whether the activity shows
// its tips next time.
#include "hintkinds.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace lexmain {

class HintForm final : public QDialog {
  Q_OBJECT
 public:
  explicit HintForm(QWidget* parent = nullptr);
  ~HintForm() override;

  QFrame* picArea;
  QLabel* lbTitle;
  QLabel* lblTipText;
  QPushButton* btNext;
  QPushButton* btPrev;
  QPushButton* btHelp;
  QPushButton* cmdOK;
  QCheckBox* ckDispNextTime;

  // Reads the tip file and shows the first tip; false when the name is empty
  // or there is no such file.
  bool LoadTips(const QString& fileName);
  void DisplayCurrentTip();
  void ShowNextTip();
  void ShowPreviousTip();
  const TipRing& tips() const { return m_tips; }
  QString TipFileName;
  QString TipSettingKey;

  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void btHelp_Click();
  void Form_Unload();
  TipRing m_tips;
  int m_kind = 0;
  bool m_unloaded = false;
};

}  // namespace lexmain
