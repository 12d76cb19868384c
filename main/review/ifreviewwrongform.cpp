/*
 * Builds a fixed-size yes/no dialog that asks whether to review the words answered wrongly before
 * the program ends, and stores the answer in ReviewingWrongWords. "是" sets -1 and accepts, and "否"
 * sets 0 and rejects. The close box only rejects and writes nothing, so the value set before the
 * dialog opened stays.
 */
#include "main/review/ifreviewwrongform.h"

#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace lexmain {

IfReviewWrongForm::IfReviewWrongForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("IfReviewWrongForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(400, 190);
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Frame1->setGeometry(12, 8, 376, 122);
  Label1 = new QLabel(
      QStringLiteral("    您在 听写练习、听力训练、句子填空、测验等处做错的单词，会出现在一本隐藏笔记本中，软件退出后该笔记本就被"
                     "删掉了。您现在最后复习一下这些做错的单词吗？"),
      Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  QFont f(QStringLiteral("宋体"));
  f.setPixelSize(16);
  Label1->setFont(f);
  Label1->setGeometry(10, 8, 356, 106);
  btYes = new QPushButton(QStringLiteral("是"), this);
  btYes->setObjectName(QStringLiteral("btYes"));
  btYes->setGeometry(90, 144, 90, 30);
  Command1 = new QPushButton(QStringLiteral("否"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(220, 144, 90, 30);
  connect(btYes, &QPushButton::clicked, this, [this] { btYes_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  CenterForm(*this);
  SetProductCaption(*this);
}

void IfReviewWrongForm::btYes_Click() {
  // -1 is the value the review window's load tests for (ReviewingWrongWords == -1) to run a
  // wrong-words review.
  globals().ReviewingWrongWords = -1;
  accept();
}

void IfReviewWrongForm::Command1_Click() {
  globals().ReviewingWrongWords = 0;
  reject();
}

}  // namespace lexmain
