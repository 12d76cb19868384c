/*
 * Builds the dialog asking how many cards from the start of the main pile to print, and parses the
 * typed count. The dialog reads MainPileCount from the globals for its label and its upper bound.
 * It writes the result to PrintCardCount: the whole pile when ckAll is ticked, the parsed count
 * when it lies in 1..MainPileCount, and 0 on cancel or bad input. Bad input shows a message and
 * keeps the dialog open.
 */
#include "main/cards/printhowmuchcardsform.h"

#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cfenv>
#include <cmath>

namespace lexmain {

long long leadingCount(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  const int start = i;
  // The sign stays in the converted text, so "-3" becomes -3 and later fails the n <= 0 check.
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  bool digits = false;
  // unicode() < 128 limits digits to ASCII 0–9; digits of other scripts end the number.
  while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
    ++i;
    digits = true;
  }
  if (i < text.size() && text[i] == QLatin1Char('.')) {
    ++i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
      ++i;
      digits = true;
    }
  }
  // Text with no digits, such as "ab", "+" or ".", gives 0, which btOK_Click rejects.
  if (!digits) return 0;
  // Only the scanned prefix is converted, so "12ab" gives 12.
  const double value = text.mid(start, i - start).toDouble();
  // Values beyond 1e15, or not finite, become -1 or 10^12. Both lie outside any int32 pile count,
  // so the range check rejects them, and the long long conversion below cannot overflow.
  if (!std::isfinite(value) || std::fabs(value) > 1e15) return value < 0 ? -1 : 1000000000000LL;
  const int mode = std::fegetround();
  // Round-to-nearest makes nearbyint round halves to even: 2.5 gives 2 and 3.5 gives 4. The
  // caller's rounding mode is restored straight after.
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(mode);
  return static_cast<long long>(rounded);
}

PrintHowMuchCardsForm::PrintHowMuchCardsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintHowMuchCardsForm"));
  setWindowTitle(QStringLiteral("要打印的卡片数"));
  auto* col = new QVBoxLayout(this);
  lbTotal = new QLabel(QStringLiteral("主卡片堆共有 %1 张卡片").arg(globals().MainPileCount), this);
  lbTotal->setObjectName(QStringLiteral("lbTotal"));
  col->addWidget(lbTotal);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("打印前"), this));
  teTotal = new QLineEdit(this);
  teTotal->setObjectName(QStringLiteral("teTotal"));
  teTotal->setMaxLength(4);
  teTotal->setFixedWidth(60);
  row->addWidget(teTotal);
  row->addWidget(new QLabel(QStringLiteral("张卡片 "), this));
  row->addStretch();
  col->addLayout(row);
  ckAll = new QCheckBox(QStringLiteral("打印主卡片堆上所有卡片"), this);
  ckAll->setObjectName(QStringLiteral("ckAll"));
  col->addWidget(ckAll);
  auto* buttons = new QHBoxLayout;
  btOK = new QPushButton(QStringLiteral("确 定"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("取 消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btCancel);
  col->addLayout(buttons);
  connect(btOK, &QPushButton::clicked, this, &PrintHowMuchCardsForm::btOK_Click);
  connect(teTotal, &QLineEdit::returnPressed, this, &PrintHowMuchCardsForm::btOK_Click);
  connect(btCancel, &QPushButton::clicked, this, &PrintHowMuchCardsForm::btCancel_Click);
  adjustSize();  // centred at the size it is shown with, not the default one
  CenterForm(*this);
}

void PrintHowMuchCardsForm::propose(int count) {
  const QString text = QString::number(count);
  // Raises the limit for counts longer than four characters, e.g. 12345 sets it to 5, so setText
  // does not cut the number.
  teTotal->setMaxLength(std::max(4, int(text.size())));
  teTotal->setText(text);
}

void PrintHowMuchCardsForm::btOK_Click() {
  auto& g = globals();
  if (ckAll->isChecked()) {
    g.PrintCardCount = g.MainPileCount;
    accept();
    return;
  }
  const long long n = leadingCount(teTotal->text());
  // Compared as long long, so a huge typed value is rejected before the cast to int32 below.
  if (n <= 0 || n > g.MainPileCount) {
    // Cleared so that no earlier count is left behind while the dialog stays open for another try.
    g.PrintCardCount = 0;
    lexor::messages().show(QString::fromUtf8(kMsgBadCardCount));
    teTotal->setFocus();
    return;
  }
  g.PrintCardCount = static_cast<std::int32_t>(n);
  accept();
}

void PrintHowMuchCardsForm::btCancel_Click() {
  globals().PrintCardCount = 0;
  reject();
}

}  // namespace lexmain
