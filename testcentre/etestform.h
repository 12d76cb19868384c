#pragma once
// eTestForm: the test window. Four questions a page, four choices each; the
// learner ticks one choice per question, pages forward, and hands the test in
// ("交卷") or abandons it ("中止考试"). The question records then go to the
// result window, with the book library still open.
#include "testcentre/testpaper.h"
#include "testcentre/testtypes.h"

#include <QDialog>
#include <QWidget>
#include <array>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lextest {

inline constexpr char kMsgLibraryWontOpen[] = "词库文件打开错误.";
inline constexpr char kMsgConfirmAbandon[] = "要中止考试吗？中止后本次考试的解答都不保留。";
inline constexpr char kLongMeaningHint[] = "根据中文选英文时，有时词义太长就显示不下，请根据显示出来的部分做题。";
// How far one press moves a long choice, and the lowest offset a press still
// moves from.
inline constexpr int kChoiceScrollStep = 96;
inline constexpr int kChoiceScrollFloor = -640;

class eTestForm;

// One choice of the page, drawn by the engine at its horizontal offset. A
// right press moves the text left, a left press moves it back and ticks the
// option button beside it.
class ChoicePicture final : public QWidget {
 public:
  ChoicePicture(eTestForm& form, int index, QWidget* parent);
  int offset = 0;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  eTestForm& m_form;
  int m_index;
};

class eTestForm final : public QDialog {
  Q_OBJECT
 public:
  explicit eTestForm(const TestSetup& setup, QWidget* parent = nullptr);
  ~eTestForm() override;

  // False: the book library could not be opened (the message was shown).
  bool loaded() const { return m_loaded; }
  // True once "交卷" closed the window; the book library then stays open.
  bool handedIn() const { return m_handedIn; }
  std::vector<TestQuestion>& questions() { return m_paper.questions(); }
  const TestPaper& paper() const { return m_paper; }

  QLabel* pnTotal = nullptr;
  std::array<QGroupBox*, kQuestionsPerPage> frQuestion{};
  std::array<QLabel*, kQuestionsPerPage> lbWord{};
  std::array<ChoicePicture*, kPageChoices> piMean{};
  std::array<QRadioButton*, kPageChoices> rbAnswer{};
  QPushButton* btNext = nullptr;
  QPushButton* btDone = nullptr;
  QPushButton* btCancel = nullptr;
  QLabel* lbFont = nullptr;  // hidden: the question font when asking by meaning
  QLabel* lbHint = nullptr;

  void btNext_Click();
  void btDone_Click();
  void btCancel_Click();
  // A mouse press on choice k (the right button scrolls left, the left one
  // scrolls back and ticks).
  void piMean_MouseDown(int k, Qt::MouseButton button);
  void paintChoice(QPainter& painter, int k) const;

  // Esc and the close box: the test is abandoned only after the learner
  // confirms, so one stray key does not throw the answers away.
  void reject() override;

 private:
  void build();
  void BeginTest();
  void ShowQuestionPage();
  void clearAnswers();
  void rbAnswer_Click(int k);
  QString questionText(std::int32_t wordPos) const;

  TestSetup m_setup;
  TestPaper m_paper;
  std::array<QButtonGroup*, kQuestionsPerPage> m_slotButtons{};
  bool m_loaded = false;
  bool m_handedIn = false;
  bool m_libraryOpen = false;
};

}  // namespace lextest
