// The controls of the review-date dialog and where they stand.
#include "selectdateform.h"

#include "suitekit/datelists.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace lexmain {
namespace {

using lexkit::dateFrame;
using lexkit::dateList;

using lexkit::kDateHeading;
using lexkit::kMissedHeading;

// Sets the object name and returns the same widget, so creating and naming fit in one expression.
template <typename T>
T* named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// Makes a button from a UTF-8 caption at a fixed place, named so it can be found by name.
QPushButton* button(QWidget* parent, const char* caption, const char* name, QRect at) {
  auto* b = named(new QPushButton(QString::fromUtf8(caption), parent), QString::fromLatin1(name));
  b->setGeometry(at);
  // No button of this dialog takes Enter: only a click confirms a review.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

// A null name leaves the label unnamed; the static headings use that, while the labels kept in
// members are named.
QLabel* label(QWidget* parent, const QString& text, QRect at, const char* name = nullptr) {
  auto* l = new QLabel(text, parent);
  if (name) l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(at);
  return l;
}

}  // namespace

// Places every control at fixed pixel positions in a 777 by 548 window and creates the blink
// timer; it fills no list and connects no signal.
void SelectDateForm::buildLayout() {
  setObjectName(QStringLiteral("SelectDateForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(777, 548);
  const QString heading = QString::fromUtf8(kDateHeading);

  // frRecord is used as a parent right after this call.
  lexkit::layRecordFrame(this, *this);
  label(frRecord, heading, {10, 50, 230, 18});
  // The last argument of dateList is true for the three lists the learner picks from and false for
  // the chosen list and the preview.
  lsSrcDate = dateList(frRecord, "lsSrcDate", {10, 68, 224, 204}, true);
  btAdd = button(frRecord, "添 加", "btAdd", {150, 278, 84, 26});

  frRecommend = dateFrame(this, "2.以下单词今天处于遗忘临界日，建议复习", "frRecommend", {8, 322, 244, 196});
  label(frRecommend, heading, {10, 22, 230, 18});
  lsRecommend = dateList(frRecommend, "lsRecommend", {10, 40, 224, 112}, true);
  lbTotalRecommend = label(frRecommend, QString(), {10, 162, 70, 20}, "lbTotalRecommend");
  btAddRecommend = button(frRecommend, "添加", "btAddRecommend", {84, 158, 70, 26});
  btAddAllRecommend = button(frRecommend, "全部添加", "btAddAllRecommend", {160, 158, 74, 26});

  frMissing = dateFrame(this, "3.以下单词未能按计划及时进行复习，建议今天补上", "frMissing", {258, 6, 408, 188});
  label(frMissing, QString::fromUtf8(kMissedHeading), {10, 22, 390, 18});
  lsMissing = dateList(frMissing, "lsMissing", {10, 40, 388, 108}, true);
  lbTotalMissing = label(frMissing, QString(), {10, 156, 90, 20}, "lbTotalMissing");
  btAddMissing = button(frMissing, "添加", "btAddMissing", {246, 154, 70, 26});
  btAddAllMissing = button(frMissing, "全部添加", "btAddAllMissing", {322, 154, 76, 26});

  frToday = dateFrame(this, "我今天要复习的单词", "frToday", {258, 200, 256, 318});
  label(frToday, heading, {10, 22, 236, 18});
  lsDestDate = dateList(frToday, "lsDestDate", {10, 40, 236, 210}, false);
  pnSelectedPages = label(frToday, QString(), {10, 256, 236, 20}, "pnSelectedPages");
  btRemove = button(frToday, "删除", "btRemove", {10, 282, 110, 26});
  btClear = button(frToday, "清空", "btClear", {136, 282, 110, 26});

  frPreviewDate = dateFrame(this, "", "frPreviewDate", {520, 196, 250, 322});
  lbThisDay = label(frPreviewDate, QStringLiteral("   在这一天初记了以下单词："), {8, 18, 236, 18}, "lbThisDay");
  lsPreview = dateList(frPreviewDate, "lsPreview", {8, 38, 236, 118}, false);
  // The preview list takes the window's button colour as its base, which sets it apart from the
  // lists the learner picks from.
  QPalette grey = lsPreview->palette();
  grey.setColor(QPalette::Base, palette().color(QPalette::Button));
  lsPreview->setPalette(grey);
  lbForgetDays = label(frPreviewDate, QStringLiteral("    您应该在以下的遗忘临界日复习这些单词："), {4, 160, 242, 18},
                       "lbForgetDays");
  lexkit::layForgetDays(*this, 180, 298, {nullptr, nullptr, nullptr, nullptr});

  btOk = button(this, "开始复习", "btOk", {676, 14, 92, 30});
  btHelp = button(this, "使用说明", "btHelp", {676, 54, 92, 30});
  btCancel = button(this, "取  消", "btCancel", {676, 94, 92, 30});
  btRecommend = button(this, "按建议复习", "btRecommend", {676, 134, 92, 26});
  // The recommend and review-all buttons and the all-days box are created hidden; RunReviewDates
  // calls the two buttons' click handlers directly for styles 2 and 0.
  btRecommend->hide();
  btReviewAll = button(this, "全部复习", "btReviewAll", {676, 164, 92, 26});
  btReviewAll->hide();
  ckAllDays = named(new QCheckBox(QStringLiteral("所有学过的单词都复习"), this), QStringLiteral("ckAllDays"));
  ckAllDays->setGeometry(520, 170, 150, 20);
  ckAllDays->hide();
  lbHelp = label(this,
                 QStringLiteral("   在各个列表框里选中一些项目，然后按边上的 “添加” 按钮将选中的项目添加到 “我今天要复习的单词” "
                                "列表框中。“我今天要复习的单词” 列表框里的内容就是您今天想要复习的内容"),
                 {8, 520, 762, 28}, "lbHelp");
  lbHelp->setWordWrap(true);

  timerBlink = new QTimer(this);
  timerBlink->setObjectName(QStringLiteral("timerBlink"));
  // The timer is created stopped, with a 150 ms period.
  timerBlink->setInterval(150);
}

}  // namespace lexmain
