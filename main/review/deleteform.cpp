/*
 * Builds a fixed-size dialog that chooses between deleting every word in the current unfamiliarity
 * range and deleting a number of pages starting at the current page, and reports the choice
 * through the shared globals. The two radio buttons hide and show the page-count frame. The delete
 * button reads the choice and, for pages, checks the typed count against the pages left before it
 * accepts. Cancel and the close box reject without writing DeleteMode.
 */
#include "main/review/deleteform.h"

#include "main/review/reviewsave.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain {

DeleteForm::DeleteForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DeleteForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(330, 170);
  opDeleteAll = new QRadioButton(QStringLiteral("删除当前陌生程度范围内的所有单词"), this);
  opDeleteAll->setObjectName(QStringLiteral("opDeleteAll"));
  opDeleteAll->setGeometry(20, 14, 290, 22);
  opDeleteAll->setChecked(true);
  opDeleteRange = new QRadioButton(QStringLiteral("删除指定页数"), this);
  opDeleteRange->setObjectName(QStringLiteral("opDeleteRange"));
  opDeleteRange->setGeometry(20, 42, 290, 22);
  frDelete = new QFrame(this);
  frDelete->setObjectName(QStringLiteral("frDelete"));
  frDelete->setGeometry(36, 70, 280, 34);
  auto* before = new QLabel(QStringLiteral("删除从当前页开始共"), frDelete);
  before->setGeometry(0, 6, 130, 22);
  teTotal = new QLineEdit(frDelete);
  teTotal->setObjectName(QStringLiteral("teTotal"));
  teTotal->setGeometry(134, 4, 60, 24);
  auto* after = new QLabel(QStringLiteral("页"), frDelete);
  after->setGeometry(200, 6, 30, 22);
  // The page-count frame starts hidden because the all-words option is checked above.
  frDelete->hide();
  btDelete = new QPushButton(QStringLiteral("删除"), this);
  btDelete->setObjectName(QStringLiteral("btDelete"));
  btDelete->setGeometry(70, 122, 80, 28);
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(180, 122, 80, 28);
  KeepEnterHarmless(*this, btCancel);  // both choices delete words
  connect(opDeleteAll, &QRadioButton::clicked, this, [this] { opDeleteAll_Click(); });
  connect(opDeleteRange, &QRadioButton::clicked, this, [this] { opDeleteRange_Click(); });
  connect(btDelete, &QPushButton::clicked, this, [this] { btDelete_Click(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  CenterForm(*this);
  SetProductCaption(*this);
}

void DeleteForm::opDeleteAll_Click() {
  opDeleteAll->setChecked(true);
  frDelete->hide();
}

void DeleteForm::opDeleteRange_Click() {
  opDeleteRange->setChecked(true);
  frDelete->show();
  // Each switch to the page option starts with an empty count and puts the cursor in the field.
  teTotal->clear();
  teTotal->setFocus();
}

void DeleteForm::btDelete_Click() {
  auto& g = globals();
  if (opDeleteAll->isChecked()) {
    g.DeleteMode = 1;
    accept();
    return;
  }
  const int n = deletePageCount(teTotal->text());
  // This is the number of pages from the current page to the end of the list; for example,
  // ListPageCount 10 and CurPage 3 give 7.
  const int left = g.ListPageCount - g.CurPage;
  // The count is stored even when the check below fails, so only DeleteMode 2 marks it as the
  // chosen count.
  g.DeletePageCount = n;
  if (!deletePageCountValid(n, left)) {
    lexor::messages().show(deletePageCountMessage(left), lexor::MsgButtons::Ok, lexor::MsgIcon::None);
    // On a bad count the dialog stays open and the emptied field waits for a new number.
    teTotal->clear();
    teTotal->setFocus();
    return;
  }
  g.DeleteMode = 2;
  accept();
}

}  // namespace lexmain
