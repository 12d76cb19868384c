#pragma once
// planForm: the study plan of the current book by groups of pages. It lists
// the groups with their learning state, previews a group's words, chooses the
// groups to learn (GroupFirstPage, GroupLastPage; both stay -1 when the user
// leaves without choosing) and can return a group to "not learned".
#include "pagelogic.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lexmain {

class planForm final : public QDialog {
  Q_OBJECT
 public:
  explicit planForm(QWidget* parent = nullptr);
  ~planForm() override;
  void lsGroup_Click();
  void btOk_Click();
  void btRestore_Click();
  void done(int result) override;
  const GroupPlan& plan() const { return m_plan; }

  QLabel* lbGroup = nullptr;
  QListWidget* lsGroup = nullptr;
  QLabel* lbCurGroup = nullptr;
  QListWidget* lsPreview = nullptr;
  QLabel* lbStartGroupNo = nullptr;
  QLineEdit* teGroups = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btRestore = nullptr;
  QPushButton* btSetGroupPages = nullptr;
  QPushButton* btCancel = nullptr;

 private:
  bool load();
  void unload();
  GroupPlan m_plan;
  int m_changed = 0;
  bool m_pagesLoaded = false;
  bool m_libOpen = false;
  bool m_unloaded = false;
};

}  // namespace lexmain
