#pragma once
// Chooses the name and layout of a word-list print file and whether to open
// it afterwards (PrintFileName, PrintArrange, OpenInWordpad, PrintCancelled).
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lexmain {

inline constexpr char kViewPrintFile[] = "生成打印文件后您要看一看该文件吗？看的同时就可以将它打印出来。";

// The file name proposed for the current content: a notebook title
// "<number>.<name>" gives its name (no "." keeps `previous`), a book title
// the title and ".rtf".
QString proposedPrintName(const QString& title, bool notebook, const QString& previous);
// The name with the extension of the layout: "txt" for the plain layout 3,
// "rtf" for the others, replacing everything after the first ".".
QString withPrintExtension(const QString& name, int layout);

class PrintWordForm final : public QDialog {
  Q_OBJECT
 public:
  // What is printed: the current content, or a card pile of the card window,
  // whose own name ("card3") is proposed whatever the current content is.
  enum class Source { CurrentContent, CardPile };
  explicit PrintWordForm(QWidget* parent = nullptr, Source source = Source::CurrentContent);
  QLabel* lbDir;
  QLineEdit* teFile;
  std::array<QRadioButton*, 4> rbPrintArrange{};
  QPushButton* btDone;
  QPushButton* btCancel;
  QPushButton* btHelp;

  void btDone_Click();
  void done(int result) override;

 private:
  void layoutChosen(int layout);
};

}  // namespace lexmain
