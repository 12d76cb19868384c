#pragma once
// The search window: a word of the book ("Word"), a word of the review list
// ("ReviewWord") or a page number ("Page"), chosen by the tag of btOk.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lexmain {

class SearchHost;

inline constexpr char kWordNotFound[] = "找不到这个词.";
inline constexpr char kReviewWordNotFound[] = "找不到这个词，请扩大陌生程度范围再找。";
inline constexpr char kPageRange[] = "页码应不小于1，不大于";
inline constexpr char kNotANumber[] = "请输入数字.";

// The page a typed page number names (0-based), or why it names none.
struct PageNumberCheck {
  enum Kind { Page, OutOfRange, NotANumber } kind;
  int page = -1;
};
PageNumberCheck checkPageNumber(const QString& text, int pageCount);

// "这个词在第<n>页，不在当前的分组里。" for a hit outside the group being learned.
QString outsideGroupMessage(int page);

class SearchForm final : public QDialog {
  Q_OBJECT
 public:
  // The window whose pages show the hits (the page-learning or the review window).
  SearchForm(SearchHost& host, const QString& tag, QWidget* parent = nullptr);
  QLineEdit* teSearch;
  QPushButton* btOk;
  QPushButton* btCancel;
  void btOk_Click();

 private:
  void searchWord(bool reviewList);
  void searchPage();
  void retry();
  SearchHost& m_host;
};

}  // namespace lexmain
