#pragma once
// The controls of the word-range panel, shared by the games program's and the
// test centre's main windows: the content frame and the range frame, drawn
// from a RangePanelModel and driving it.
#include "suitekit/rangepanel.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace lexkit {

class RangePanel final : public QWidget {
  Q_OBJECT
 public:
  RangePanel(RangePanelModel& model, QWidget* parent = nullptr);

  QGroupBox* Frame1 = nullptr;  // "学习内容"
  QLabel* lbCurBook = nullptr;
  QPushButton* btNewBook = nullptr;
  QPushButton* btNotebook = nullptr;
  QGroupBox* frm = nullptr;  // "单词范围"
  QLabel* lbRange = nullptr;
  QLabel* lbDegree = nullptr;
  QComboBox* cbMin = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* cbMax = nullptr;
  QLabel* lbTotal = nullptr;
  QPushButton* btSelectDate = nullptr;
  QPushButton* btSelectGroup = nullptr;

  // Shows the model's degrees in the boxes without reacting to the change.
  void SetDegreeRange(int nMin, int nMax);
  // The three labels from the model.
  void SetRangeText();
  // Degrees and labels from the model (after it computed a default range).
  void refresh();
  RangePanelModel& model() { return m_model; }

 signals:
  // The content's records could not be read: the program ends.
  void fatal();
  // The labels were written again (a new content, range or degrees).
  void rangeTextChanged();

 private:
  void DegreeComboChanged();
  void afterAction(bool ok, bool changed);

  RangePanelModel& m_model;
  int DegreeComboLock = 0;
};

}  // namespace lexkit
