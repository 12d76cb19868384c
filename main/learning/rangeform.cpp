/*
 * Asks how many pages from the current page a tool should cover and turns the answer into page and
 * word counts in the globals. The constructor counts the pages available to the end of the chosen
 * group or of the list. It restores the last typed count from the "ReviewRange" setting and starts
 * in all-pages mode when three or fewer pages remain. OK validates the count, stores the page and
 * word counts and clears RangeCancelled; reject sets it to -1.
 */
#include "rangeform.h"

#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

namespace lexmain {

double leadingNumber(const QString& text) {
  // Accepts an optional sign, then digits with an optional fraction or a fraction alone: "
  // -3.5abc" gives -3.5, ".5" gives 0.5 and "x3" gives 0.
  static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
  const auto m = re.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

RangeForm::RangeForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RangeForm"));
  setWindowTitle(QStringLiteral("用这种方式练习的页数"));
  setFixedSize(300, 170);
  lbTotal = new QLabel(this);
  lbTotal->setObjectName(QStringLiteral("lbTotal"));
  lbTotal->setGeometry(16, 10, 270, 22);
  Label1 = new QLabel(QStringLiteral("请输入要练习的总页数："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(16, 42, 180, 22);
  teTotal = new QLineEdit(this);
  teTotal->setObjectName(QStringLiteral("teTotal"));
  teTotal->setMaxLength(4);
  teTotal->setGeometry(200, 40, 80, 26);
  QFont f = teTotal->font();
  f.setBold(true);
  f.setPointSize(12);
  teTotal->setFont(f);
  ckAll = new QCheckBox(QStringLiteral("练习当前页及后面所有页"), this);
  ckAll->setObjectName(QStringLiteral("ckAll"));
  ckAll->setGeometry(16, 78, 270, 22);
  btOK = new QPushButton(QStringLiteral("确 定"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setGeometry(40, 120, 90, 30);
  btOK->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("取 消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(170, 120, 90, 30);
  connect(btOK, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(ckAll, &QCheckBox::clicked, this, [this] { ckAll_Click(); });
  connect(teTotal, &QLineEdit::returnPressed, this, [this] { btOk_Click(); });

  const auto& g = globals();
  const bool group = g.GroupFirstPage >= 0;
  // In a group the current and last pages both count: CurPage 2 and GroupLastPage 5 give 4.
  // Without a group it is ListPageCount - CurPage, so 10 pages with CurPage 2 give 8.
  m_available = group ? g.GroupLastPage - g.CurPage + 1 : g.ListPageCount - g.CurPage;
  m_rangeText = GetUserSetting(QStringLiteral("ReviewRange"), QStringLiteral("4"));
  lbTotal->setText(QStringLiteral("从当前页到最后一页共有 %1 页").arg(m_available));
  // A saved count above what is available is lowered to it, so the box does not propose too many
  // pages.
  if (leadingNumber(m_rangeText.trimmed()) > m_available) m_rangeText = QString::number(m_available);
  const int left = group ? g.GroupLastPage - g.CurPage + 1 : g.ListPageCount - g.CurPage + 1;
  if (left > 3) {
    ckAll->setChecked(false);
    teTotal->setText(m_rangeText.trimmed());
    teTotal->selectAll();
  } else {
    ckAll->setChecked(true);
    teTotal->setEnabled(false);
  }
  CenterForm(*this);
}

void RangeForm::ckAll_Click() {
  if (ckAll->isChecked()) {
    teTotal->setEnabled(false);
    return;
  }
  teTotal->setEnabled(true);
  if (teTotal->text().isEmpty()) teTotal->setText(m_rangeText.trimmed());
  teTotal->selectAll();
  teTotal->setFocus();
}

void RangeForm::btOk_Click() {
  auto& g = globals();
  int p = m_available;
  if (!ckAll->isChecked()) {
    // Halves go to the even neighbour, as the old conversion rounded.
    p = static_cast<int>(std::nearbyint(leadingNumber(teTotal->text())));
    if (p < 1 || p > m_available) {
      lexor::messages().show(QStringLiteral("页数不合理，请重新输入!"));
      teTotal->setFocus();
      return;
    }
  }
  g.RangePageCount = p;
  // Seven words a page, so 3 pages give 21 words. When all available pages are chosen, the words
  // actually left are counted instead, so a short last page is not overcounted.
  int w = p * 7;
  if (p == m_available) {
    w = g.GroupFirstPage < 0 ? g.ListWordCount - g.PageFirstPos
                             : g.ListWordCount - (g.CurPage - g.GroupFirstPage) * 7;
  }
  g.RangeWordsLeft = w;
  g.RangeWordCount = w;
  m_rangeText = QString::number(p);
  // Only a typed count is remembered; the all-pages choice leaves the saved setting as it was.
  if (!ckAll->isChecked()) SaveUserSetting(QStringLiteral("ReviewRange"), m_rangeText.trimmed());
  g.RangeCancelled = 0;
  accept();
}

void RangeForm::reject() {
  globals().RangeCancelled = -1;
  QDialog::reject();
}

}  // namespace lexmain
