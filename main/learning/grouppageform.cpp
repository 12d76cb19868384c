/*
 * Edits the number of pages per group. The field is filled from PagesPerGroup; OK validates the
 * entry, stores it in the global and saves it under the tag's setting before accepting. Cancel
 * changes nothing.
 */
#include "grouppageform.h"

#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"
#include "rangeform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

namespace lexmain {

GroupPageForm::GroupPageForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GroupPageForm"));
  setWindowTitle(QStringLiteral("设定每组页数"));
  setFixedSize(324, 122);
  QFont song(QStringLiteral("宋体"));
  song.setPixelSize(16);
  auto* l1 = new QLabel(QStringLiteral("分组学习本书时，每组设为"), this);
  l1->setObjectName(QStringLiteral("Label1"));
  l1->setFont(song);
  l1->setGeometry(12, 18, 210, 24);
  teGroupPage = new QLineEdit(this);
  teGroupPage->setObjectName(QStringLiteral("teGroupPage"));
  teGroupPage->setGeometry(224, 16, 56, 26);
  auto* l2 = new QLabel(QStringLiteral("页"), this);
  l2->setObjectName(QStringLiteral("Label2"));
  l2->setFont(song);
  l2->setGeometry(286, 18, 24, 24);
  btOk = new QPushButton(QStringLiteral("确定"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  btOk->setGeometry(60, 70, 90, 30);
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(174, 70, 90, 30);
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  CenterForm(*this);
  // Prefilled with the current value and selected, so typing replaces it.
  teGroupPage->setText(QString::number(globals().PagesPerGroup));
  teGroupPage->selectAll();
}

void GroupPageForm::btOk_Click() {
  // The number read from the text is rounded to the nearest integer, ties to even under the
  // default mode: 2.5 gives 2, 2.6 gives 3.
  const double v = std::nearbyint(leadingNumber(teGroupPage->text()));
  // Values below 1, such as 0.4 rounded to 0, are refused and the dialog stays open; the upper
  // bound keeps the cast to int in range.
  if (v < 1 || v > std::numeric_limits<std::int32_t>::max()) {
    lexor::messages().show(QStringLiteral("您设置的数字不对。"));
    return;
  }
  globals().PagesPerGroup = static_cast<int>(v);
  // The key is the tag followed by GroupPageNum, so each book keeps its own group size.
  SaveUserSetting(m_tag + QStringLiteral("GroupPageNum"), QString::number(globals().PagesPerGroup));
  accept();
}

}  // namespace lexmain
