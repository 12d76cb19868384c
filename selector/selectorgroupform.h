#pragma once
// CSelectorGroupRangeForm: a run of consecutive groups of the current book or
// notebook. The list shows per group how far it was learned and its latest
// first-learning date (a book) or just its number (a notebook); the preview
// shows the words of the highlighted group. OK leaves the first and last page
// of the chosen groups in the selector state.
#include "selector/selectorlogic.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lexsel {

class CSelectorGroupRangeForm final : public QDialog {
  Q_OBJECT
 public:
  // Loading: reads the index and, for a book, the page file; sets
  // SelDialogReady when there is something to show.
  explicit CSelectorGroupRangeForm(QWidget* parent = nullptr);
  ~CSelectorGroupRangeForm() override;

  void lsGroup_Click();
  void btOk_Click();
  void btCancel_Click();
  void btSetGroupPages_Click();
  void lbStartGroupNo_Click();

  const GroupLayout& layout() const { return m_layout; }

  QLabel* lbGroup = nullptr;
  QListWidget* lsGroup = nullptr;
  QLabel* lbCurGroup = nullptr;
  QListWidget* lsPreview = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lbStartGroupNo = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* teGroups = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btSetGroupPages = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLayout();
  bool load();

  GroupLayout m_layout;
};

}  // namespace lexsel
