#pragma once
// The book dialog ("学习本书"): a class, a book of it, and OK makes that book
// current. Its load selects the user's saved choice, so the main window can
// restore the saved book without it (RestoreSavedBook).
// It also carries the commands on books and on their records: merging and
// subtracting two books into a user book, deleting a user book, deleting a
// book's learning record, presetting every degree, pages per group.
#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lexmain {

class SelectBookForm final : public QDialog {
  Q_OBJECT
 public:
  explicit SelectBookForm(QWidget* parent = nullptr);

  QListWidget* lsClass;
  QListWidget* lsBook;
  QLabel* Label2;  // "本书有", or why the book has no words
  QLabel* pnTotal;
  QLabel* Label3;  // "词"
  QPushButton* btOk;
  QPushButton* btSetGroupPages;
  QPushButton* btPresetDegree;
  QPushButton* btRecover;
  QPushButton* btDelete;
  QPushButton* Command1;
  QPushButton* btCancel;
  QGroupBox* Frame3;
  std::array<QPushButton*, 2> btSetBook{};
  std::array<QLabel*, 2> lbTwobook{};
  std::array<QRadioButton*, 2> rbGenMode{};
  QLineEdit* teNewBook;
  QPushButton* btNewBook;
  QPushButton* btUsage;

  QString SelectedBookId;
  std::int32_t SelectedWordCount = 0;
  std::array<QString, 2> TwoBookIds;
  std::array<QString, 2> TwoBookTitles;

  // Shows the dialog modally (the user chooses); SelectCancelled tells.
  void runModal();
  // Confirms the selected book; refused when it has no words (a silent run
  // then shows the dialog modally with btCancel disabled).
  void btOk_Click();
  void btCancel_Click();
  void lsClass_Click();
  void lsBook_Click();
  void btSetBook_Click(int index);
  void btNewBook_Click();
  void btUsage_Click();
  void btDelete_Click();
  void btRecover_Click();
  void btPresetDegree_Click();
  void btSetGroupPages_Click();
  void Command1_Click();

  bool unloaded() const { return m_unloaded; }
  // Esc presses Command1.
  void reject() override { Command1_Click(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void buildControls();
  void unloadSelf(int result);
  bool selectedIsUserBook() const;
  QString selectedTitle() const;
  int ownedRootLib() const;
  QStringList m_userTitles;
  bool m_modal = false;
  bool m_unloaded = false;
};

// The silent restore of the saved book (main window load, change of user):
// confirms the choice the dialog's load would select, as its OK does; only
// when that book has no words is the dialog loaded, to ask for another.
void RestoreSavedBook(QWidget* parent);

}  // namespace lexmain
