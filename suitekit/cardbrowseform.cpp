/*
 * Lists the words on the cards of one box and offers to empty it. The constructor reads the box
 * through vcFillCardList and sets loaded() only when that succeeds. btDeleteAll_Click confirms,
 * empties the box and accepts, while the return button rejects, so the caller can tell the two
 * outcomes apart.
 */
#include "suitekit/cardbrowseform.h"

#include "engine/vcapi/vcapi.h"
#include "suitekit/sidekit.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lexkit {

CardBrowseForm::CardBrowseForm(int box, QWidget* parent) : QDialog(parent), m_box(box) {
  setObjectName(QStringLiteral("CardBrowseForm"));
  setWindowTitle(QStringLiteral("澄心记 2003"));
  setFixedSize(260, 330);
  Label1 = new QLabel(QStringLiteral("盒中有以下单词："), this);
  Label1->setGeometry(12, 8, 236, 20);
  lsCardBox = new QListWidget(this);
  lsCardBox->setObjectName(QStringLiteral("lsCardBox"));
  lsCardBox->setGeometry(12, 30, 236, 250);
  btDeleteAll = new QPushButton(QStringLiteral("全部删除"), this);
  btDeleteAll->setObjectName(QStringLiteral("btDeleteAll"));
  btDeleteAll->setGeometry(12, 290, 110, 28);
  Command1 = new QPushButton(QStringLiteral("返 回"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(138, 290, 110, 28);
  connect(btDeleteAll, &QPushButton::clicked, this, [this] { btDeleteAll_Click(); });
  connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
  KeepEnterHarmless(*this, Command1);
  CenterForm(*this);

  std::vector<std::string> words;
  // A nonzero result leaves the list empty and m_loaded false.
  if (corvex::vcFillCardList(words, m_box) != 0) return;
  // Each entry is cut at its first NUL and then decoded from GBK.
  for (const auto& w : words) lsCardBox->addItem(lexor::fromGbk(CutAtNul(w)));
  // The last word becomes current, and an empty box gets no current row.
  if (lsCardBox->count() > 0) lsCardBox->setCurrentRow(lsCardBox->count() - 1);
  m_loaded = true;
}

void CardBrowseForm::btDeleteAll_Click() {
  // Any answer but Yes, including the default No, leaves the box untouched.
  if (lexor::messages().show(QStringLiteral("真的全部删除？删除后是无法回收的。"), lexor::MsgButtons::YesNoDefaultNo,
                             lexor::MsgIcon::Question) != lexor::MsgAnswer::Yes)
    return;
  corvex::vcCreateACardFile(m_box);
  accept();
}

}  // namespace lexkit
