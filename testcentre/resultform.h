#pragma once
// ResultForm: the result window of a handed-in test. Loading it marks the
// test, appends every question not answered right to the wrong-word notebook
// note12 and shows the totals and the score; then it lists the questions ten
// rows a page (word, meaning, the answer given; wrong ones in red). A word is
// dragged onto one of the eight card-box icons to make a card of it; a double
// click on a box lists its cards. The book library of the test is still open
// when the window is made; the window closes it when it goes.
#include "testcentre/boxicon.h"
#include "testcentre/testtypes.h"

#include <QDialog>
#include <QFrame>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace ktcomm {
class DictObject;
}

namespace lextest {

// A cell of a result row. The window paints it; a word cell is the source of
// the drag to the card boxes while it holds a word.
class ResultCell final : public QFrame {
  Q_OBJECT
 public:
  ResultCell(const QString& name, int row, QWidget* parent);
  int row() const { return m_row; }
  bool draggable = false;
  std::function<void(QPainter&)> paint;
  std::function<void(Qt::MouseButton)> pressed;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  int m_row;
  QPoint m_pressAt;
  bool m_mayDrag = false;
};

class ResultForm final : public QDialog {
  Q_OBJECT
 public:
  ResultForm(const TestSetup& setup, std::vector<TestQuestion> questions, ktcomm::DictObject& wordDict,
             QWidget* parent = nullptr);
  ~ResultForm() override;

  // The drop handler: the word cell of `row` (0..9 of the shown page) dropped
  // on box 0..7.
  void dropOnBox(int box, int row);
  // The other handlers, as the controls call them.
  void hsPage_Change(int value);
  void ckOnly_Click();
  void piYour_Click(int row);
  void Picture2_MouseDown(int row, Qt::MouseButton button);
  void imgBox_DblClick(int box);

  int ResultPage() const { return m_page; }
  int ResultPageCount() const { return m_pageCount; }
  bool AnswerShowsMeaning(int row) const { return m_answerShowsMeaning.at(static_cast<std::size_t>(row)); }
  const std::vector<TestQuestion>& questions() const { return m_questions; }

  QLabel* pnTotal = nullptr;
  QLabel* pnRight = nullptr;
  QLabel* pnResult = nullptr;
  std::array<ResultCell*, kResultRowsPerPage> Label1{};
  std::array<ResultCell*, kResultRowsPerPage> Picture2{};
  std::array<ResultCell*, kResultRowsPerPage> piYour{};
  QScrollBar* hsPage = nullptr;
  QCheckBox* ckOnly = nullptr;
  std::array<BoxIcon*, 8> imgBox{};
  std::array<QLabel*, 8> Label2{};
  QPushButton* btEnd = nullptr;

 private:
  void buildControls();
  void markTest(ktcomm::DictObject& wordDict);
  void setPages(int listed);
  void ShowResultPage();
  // The question on a row of the shown page, or null past the last question.
  const TestQuestion* questionAt(int row) const;
  void paintWord(int row, QPainter& p) const;
  void paintMeaning(int row, QPainter& p) const;
  void paintAnswer(int row, QPainter& p) const;

  int m_askByMeaning = 0;
  std::vector<TestQuestion> m_questions;
  int m_page = 0;
  int m_pageCount = 0;
  std::array<bool, kResultRowsPerPage> m_answerShowsMeaning{};
  std::array<int, kResultRowsPerPage> m_meaningOffset{};
};

}  // namespace lextest
