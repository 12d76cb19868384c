/*
 * Builds the dialog that picks one of three review styles in a fixed layout. It shows a help text
 * for the chosen style and writes the choice to the user setting ReviewStyle at each click rather
 * than at Continue. The first checked button comes from that setting. Set Plan opens the interval
 * dialog, Help opens the local help page, and chosenStyle reads the buttons after the dialog
 * closes.
 */
#include "reviewstyleform.h"

#include "common/system.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "reviewdates.h"
#include "userintervalform.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain {

QString reviewStyleHelp(int style) {
  // Any style other than 0 and 1 gets the third text.
  switch (style) {
    case 0:
      return QStringLiteral("    1. 复习本书中所有学过的单词。要慎用。因为一旦按这种方式继续，那么所有学过单词就都算又复习一遍了，"
                            "不论实际上您是否真的复习到了。");
    case 1:
      return QStringLiteral("    2. 您需要告诉计算机，在哪些天初记的单词，是您现在想复习的。注意，您选好单词进入复习界面后，"
                            "这些单词就都算又复习了一遍，不论您是否真的认真复习了。");
    default:
      return QStringLiteral("    3. 让计算机自动选出按照学习计划正处于遗忘临界日的单词，以及那些以前漏复习的单词来进行复习。");
  }
}

ReviewStyleForm::ReviewStyleForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReviewStyleForm"));
  setFixedSize(440, 256);
  auto* frame = new QGroupBox(QStringLiteral("请选择复习方式："), this);
  frame->setGeometry(12, 8, 300, 112);
  // The buttons are indexed 0-2, the style numbers that reviewStyleHelp, reviewStyleSetting and
  // chosenStyle use.
  const char* captions[3] = {"1. 复习所有学过的单词", "2. 您自己选择要复习的单词", "3. 让计算机智能选择应该复习的单词"};
  for (int i = 0; i < 3; ++i) {
    rbReviewStyle[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
    rbReviewStyle[i]->setObjectName(QStringLiteral("rbReviewStyle(%1)").arg(i));
    rbReviewStyle[i]->setGeometry(12, 24 + 28 * i, 280, 24);
    // Clicking a button saves the setting at once, so the choice stays even if the dialog is then
    // cancelled.
    connect(rbReviewStyle[i], &QRadioButton::clicked, this, [this, i] { rbReviewStyle_Click(i); });
  }
  auto* heading = new QLabel(QStringLiteral("复习方式说明："), this);
  heading->setGeometry(12, 128, 300, 20);
  lbHelp = new QLabel(this);
  lbHelp->setObjectName(QStringLiteral("lbHelp"));
  lbHelp->setGeometry(12, 150, 300, 96);
  lbHelp->setWordWrap(true);
  lbHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Preset for style 2; for the other styles the constructor replaces it below.
  lbHelp->setText(QStringLiteral("    3. 让计算机按照学习计划自动选出正处于遗忘临界日的单词，以及那些以前漏复习的单词来进行复习。"));
  const auto button = [this](const char* caption, const char* name, int y) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(326, y, 100, 28);
    return b;
  };
  btSetPlan = button("设定学习计划", "btSetPlan", 16);
  btOk = button("继续", "btOk", 120);
  btOk->setDefault(true);
  btHelp = button("帮助", "btHelp", 158);
  btCancel = button("取消", "btCancel", 196);
  connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] {
    // The help page is a file under AppPath, and its path is converted to GBK before being handed
    // to vcHttpPage.
    ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("\\doc\\lexor2003help.htm#SelectDateHelp")));
  });
  connect(btSetPlan, &QPushButton::clicked, this, [this] {
    UserIntervalForm plan(this);
    lexor::dialogs().exec(plan);
  });

  // reviewStyleOf's result indexes rbReviewStyle directly, so it must lie in 0-2.
  const int style = reviewStyleOf(GetUserSetting(QStringLiteral("ReviewStyle"), QStringLiteral("2")));
  rbReviewStyle[style]->setChecked(true);
  // setChecked does not emit clicked, so for styles 0 and 1 the help text is set by calling the
  // handler, which also writes the same setting back.
  if (style != 2) rbReviewStyle_Click(style);
  CenterForm(*this);
  LoadIntervalTables(globals());
  SetProductCaption(*this);
}

void ReviewStyleForm::rbReviewStyle_Click(int style) {
  lbHelp->setText(reviewStyleHelp(style));
  SaveUserSetting(QStringLiteral("ReviewStyle"), reviewStyleSetting(style));
}

int ReviewStyleForm::chosenStyle() const {
  // Only the first two buttons are tested; when neither is checked, the answer is 2.
  for (int i = 0; i < 2; ++i)
    if (rbReviewStyle[i]->isChecked()) return i;
  return 2;
}

}  // namespace lexmain
