/*
 * Builds a fixed-size dialog in which two radio buttons choose between the default interval table
 * and the user's own, with six edit boxes that show entries 1 to 6 of the selected table. The
 * constructor lays out the widgets, checks the radio button that matches UseDefaultIntervals in
 * the shared globals and fills the boxes through opMode_Click. OK either copies the default table
 * into Intervals, or checks the six boxes with checkIntervals, saves them as settings and copies
 * them into UserIntervals and Intervals. Cancel only rejects.
 */
#include "userintervalform.h"

#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"
#include "reviewdates.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain {

namespace rc = corvex::reviewcal;

UserIntervalForm::UserIntervalForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("UserIntervalForm"));
  setWindowTitle(QStringLiteral("澄心记2001"));
  setFixedSize(470, 300);
  const char* modes[2] = {"使用缺省的遗忘临界日", "使用自定义的遗忘临界日"};
  for (int i = 0; i < 2; ++i) {
    opMode[i] = new QRadioButton(QString::fromUtf8(modes[i]), this);
    opMode[i]->setObjectName(QStringLiteral("opMode(%1)").arg(i));
    opMode[i]->setGeometry(20, 12 + 26 * i, 300, 24);
    connect(opMode[i], &QRadioButton::clicked, this, [this, i] { opMode_Click(i); });
  }
  auto* before = new QLabel(QStringLiteral("您希望初记的内容在当天以及"), this);
  before->setGeometry(20, 72, 430, 20);
  for (int j = 0; j < 6; ++j) {
    teInterval[j] = new QLineEdit(this);
    teInterval[j]->setObjectName(QStringLiteral("teInterval(%1)").arg(j));
    teInterval[j]->setGeometry(20 + 52 * j, 96, 44, 24);
  }
  auto* after = new QLabel(QStringLiteral("天后进行复习"), this);
  after->setGeometry(336, 98, 120, 20);
  auto* heading = new QLabel(QStringLiteral("艾宾浩斯遗忘曲线理论:"), this);
  heading->setGeometry(20, 130, 430, 20);
  auto* theory = new QLabel(
      QStringLiteral("    学习材料在初次记忆后的当天及第2天，第4天，第10天，第30天，第60天，第100天这7天中，处于所谓的"
                     "“遗忘临界日”。在遗忘临界日如果不及时进行复习，那么将导致迅速遗忘，就算以后再复习也要多花时间；"
                     "而如果在遗忘临界日进行复习，则花较少时间就能很好巩固记忆效果。  经这 7 次复习后，所学内容基本上"
                     "就能永记不忘。过早，过频繁的复习则都是不必要的。"),
      this);
  theory->setWordWrap(true);
  theory->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  theory->setGeometry(20, 152, 430, 100);
  btOk = new QPushButton(QStringLiteral("确定"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setGeometry(260, 262, 90, 28);
  btOk->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(360, 262, 90, 28);
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

  CenterForm(*this);
  // Any nonzero UseDefaultIntervals selects the default table (mode 0); only 0 selects the user
  // table.
  const int mode = globals().UseDefaultIntervals != 0 ? 0 : 1;
  opMode[mode]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called directly to fill the boxes.
  opMode_Click(mode);
}

void UserIntervalForm::opMode_Click(int mode) {
  const auto& g = globals();
  // Entry 0 of either table is never shown: box j shows table[j + 1].
  const auto& table = mode == 1 ? g.UserIntervals : g.DefaultIntervals;
  for (int j = 0; j < 6; ++j) {
    // Only the user table can be edited; the default values are shown disabled.
    teInterval[j]->setEnabled(mode == 1);
    // The leading space is part of the box text; btOk_Click trims it before checking.
    teInterval[j]->setText(QStringLiteral(" %1").arg(table[static_cast<std::size_t>(j + 1)]));
  }
}

void UserIntervalForm::btOk_Click() {
  auto& g = globals();
  if (opMode[0]->isChecked()) {
    SaveUserSetting(QStringLiteral("DefaultInterval"), QStringLiteral("1"));
    g.UseDefaultIntervals = -1;
    // Only Intervals changes here; UserIntervals keeps the last saved values, so mode 1 shows them
    // again next time.
    std::copy_n(g.DefaultIntervals.begin(), 7, g.Intervals.begin());
    accept();
    return;
  }
  std::array<QString, 6> texts;
  for (int j = 0; j < 6; ++j) texts[static_cast<std::size_t>(j)] = teInterval[j]->text().trimmed();
  // On any failure nothing is saved and the dialog stays open.
  const rc::IntervalCheck check = rc::checkIntervals(texts);
  if (check.result != rc::IntervalCheck::Ok) {
    // OutOfRange names the offending box through check.box; every other failure gets the
    // not-rising message.
    lexor::messages().show(check.result == rc::IntervalCheck::OutOfRange ? intervalRangeMessage(check.box)
                                                                         : QString::fromUtf8(kIntervalsNotRising));
    return;
  }
  for (int j = 0; j < 6; ++j) {
    const auto v = check.values[static_cast<std::size_t>(j)];
    SaveUserSetting(QStringLiteral("UserInterval%1").arg(j + 1), texts[static_cast<std::size_t>(j)]);
    g.UserIntervals[static_cast<std::size_t>(j + 1)] = v;
    g.Intervals[static_cast<std::size_t>(j + 1)] = v;
  }
  // Entry 0 of UserIntervals and of Intervals is left as it was.
  SaveUserSetting(QStringLiteral("DefaultInterval"), QStringLiteral("0"));
  g.UseDefaultIntervals = 0;
  accept();
}

}  // namespace lexmain
