// The book dialog's "设定每组页数" hands the selected book to the
// page-learning area's group-size dialog.
#include "mainfixture.h"

#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/selectbookform.h"

#include <QListWidget>
#include <QPushButton>

namespace lexmain::test {
namespace {

using GroupPagesButton = MainTest;

// Both books are in class 1, and the saved indices select book 0. The test then picks row 1, so
// the dialog must pass the clicked book "1b1" rather than the saved one.
TEST_F(GroupPagesButton, OpensTheGroupSizeDialogForTheSelectedBook) {
  book("1b0", 10);
  book("1b1", 20);
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("1"));
  userSetting(QStringLiteral("BookIdx"), QStringLiteral("0"));
  QString asked;
  registerAreaCommand(QStringLiteral("GroupPageForm"), [&] { asked = globals().GroupPageBookId; });
  {
    SelectBookForm form;
    ASSERT_TRUE(form.btSetGroupPages->isEnabled());
    form.lsBook->setCurrentRow(1);
    form.lsBook_Click();
    form.btSetGroupPages->click();
  }
  EXPECT_EQ(asked, QStringLiteral("1b1"));
  // Drops the stub, whose lambda captures the local asked, so that no later test can call it.
  clearAreaCommands();
}

}  // namespace
}  // namespace lexmain::test
