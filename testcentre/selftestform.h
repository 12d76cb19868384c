#pragma once
// SelfTestForm: the window of the recall test and of the vocabulary estimate.
// One word at a time; in the recall test the learner first thinks of the
// meaning, shows it, then says whether it came to mind; in the estimate the
// learner says whether the word is known. "返回主窗口" ends the program at
// any time, which brings the main program's window back.
#include "suitekit/exitonlywindow.h"
#include "testcentre/selftest.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace lextest {

class SelfTestForm final : public lexkit::ExitOnlyWindow {
 public:
  // levels: the estimate's levels (sizes filled), empty for a recall test.
  SelfTestForm(SelfTestKind kind, std::vector<SelfTestItem> items, std::vector<LevelResult> levels,
               QWidget* parent = nullptr);

  QLabel* lbProgress = nullptr;
  QLabel* lbWord = nullptr;
  QLabel* lbMeaning = nullptr;
  QPushButton* btShow = nullptr;  // recall only: "显示词义"
  QPushButton* btYes = nullptr;   // "想起来了" / "认识"
  QPushButton* btNo = nullptr;    // "没想起来" / "不认识"
  QTextEdit* teResult = nullptr;
  QLabel* lbBack = nullptr;
  QPushButton* btReturn = nullptr;  // "返回主窗口"

  void btShow_Click();
  void answer(bool yes);
  bool done() const { return m_current >= static_cast<int>(m_items.size()); }
  const std::vector<LevelResult>& levels() const { return m_levels; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showCurrent();
  void showResult();

  SelfTestKind m_kind;
  std::vector<SelfTestItem> m_items;
  std::vector<LevelResult> m_levels;
  std::vector<int> m_missed;  // recall: items not recalled
  int m_current = 0;
  int m_yes = 0;
};

}  // namespace lextest
