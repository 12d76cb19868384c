// The controls of the date-range selector and where they stand.
#include "selector/selectordateform.h"

#include "suitekit/datelists.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace lexsel {

using namespace lexkit;
namespace {

template <typename T>
T* named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QPushButton* button(QWidget* parent, const char* caption, const char* name, QRect at) {
  auto* b = named(new QPushButton(QString::fromUtf8(caption), parent), name);
  b->setGeometry(at);
  b->setAutoDefault(false);
  return b;
}

QLabel* label(QWidget* parent, const QString& text, QRect at, const char* name = "") {
  auto* l = named(new QLabel(text, parent), name);
  l->setGeometry(at);
  return l;
}

QListWidget* list(QWidget* parent, const char* name, QRect at, bool multi, bool sorted) {
  // Sorted lists are filled in their sorted order by the model; the widget
  // keeps the order it is given.
  Q_UNUSED(sorted);
  return dateList(parent, name, at, multi);
}

}  // namespace

QString dateHelpText(const QString& listName) {
  return QStringLiteral("   在各个列表框里选中一些项目，然后按边上的 “添加” 按钮将选中的项目添加到 “我今天要练习的单词” "
                        "列表框中。“") +
         listName + QStringLiteral("” 列表框里的内容就是您今天想要练习的内容");
}

void CSelectorDateRangeForm::buildLayout() {
  setObjectName(QStringLiteral("CSelectorDateRangeForm"));
  // Fixed border, no control box: only the buttons close it.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setFixedSize(779, 548);
  const QString heading = QString::fromUtf8(kDateHeading);

  layRecordFrame(this, *this);
  btAdd = button(frRecord, "添 加", "btAdd", {180, 20, 56, 26});
  label(frRecord, heading, {10, 50, 230, 18}, "Label4");
  lsSrcDate = list(frRecord, "lsSrcDate", {10, 68, 226, 234}, true, true);

  frRecommend = dateFrame(this, "2.以下单词今天处于遗忘临界日，建议练习", "frRecommend", {8, 322, 244, 188});
  label(frRecommend, heading, {10, 22, 230, 18}, "Label8");
  lsRecommend = list(frRecommend, "lsRecommend", {10, 40, 226, 106}, true, false);
  lbTotalRecommend = label(frRecommend, QString(), {10, 156, 70, 20}, "lbTotalRecommend");
  btAddRecommend = button(frRecommend, "添加", "btAddRecommend", {84, 152, 70, 26});
  btAddAllRecommend = button(frRecommend, "全部添加", "btAddAllRecommend", {160, 152, 76, 26});

  frMissing = dateFrame(this, "3.以下单词未能按计划及时进行复习，建议今天练习", "frMissing", {258, 6, 394, 188});
  label(frMissing, QString::fromUtf8(kMissedHeading), {10, 22, 376, 18}, "Label6");
  lsMissing = list(frMissing, "lsMissing", {10, 40, 374, 108}, true, false);
  lbTotalMissing = label(frMissing, QString(), {10, 156, 90, 20}, "lbTotalMissing");
  btAddMissing = button(frMissing, "添加", "btAddMissing", {232, 154, 70, 26});
  btAddAllMissing = button(frMissing, "全部添加", "btAddAllMissing", {308, 154, 76, 26});

  frToday = dateFrame(this, "我今天要练习的单词", "frToday", {258, 200, 256, 310});
  QFont bold = frToday->font();
  bold.setBold(true);
  frToday->setFont(bold);
  auto* todayHeading = label(frToday, heading, {10, 22, 236, 18}, "Label7");
  QFont plain = todayHeading->font();
  plain.setBold(false);
  lsDestDate = list(frToday, "lsDestDate", {10, 40, 236, 202}, false, true);
  pnSelectedPages = label(frToday, QString(), {10, 248, 236, 20}, "pnSelectedPages");
  btRemove = button(frToday, "删除", "btRemove", {10, 274, 110, 26});
  btClear = button(frToday, "清空", "btClear", {136, 274, 110, 26});
  for (QWidget* w : frToday->findChildren<QWidget*>())
    if (w != lsDestDate) w->setFont(plain);

  frPreviewDate = dateFrame(this, "", "frPreviewDate", {520, 196, 252, 314});
  lbThisDay = label(frPreviewDate, QStringLiteral("   在这一天初记了以下单词："), {8, 18, 238, 18}, "lbThisDay");
  lsPreview = list(frPreviewDate, "lsPreview", {8, 38, 238, 112}, false, false);
  QPalette grey = lsPreview->palette();
  grey.setColor(QPalette::Base, palette().color(QPalette::Button));
  lsPreview->setPalette(grey);
  label(frPreviewDate, QStringLiteral("    您应该在以下的遗忘临界日复习这些单词："), {4, 154, 244, 18}, "Label1");
  layForgetDays(*this, 173, 292, {"Label2", "Label5", "Label9", "Label10"});

  btReviewAll = button(this, "练习所有学过的单词", "btReviewAll", {658, 14, 116, 30});
  btOk = button(this, "练习选中的单词", "btOk", {658, 54, 116, 30});
  btOk->setDefault(true);
  btHelp = button(this, "使用说明", "btHelp", {658, 94, 116, 30});
  btCancel = button(this, "取  消", "btCancel", {658, 134, 116, 30});
  ckAllDays = named(new QCheckBox(QStringLiteral("所有学过的单词"), this), "ckAllDays");
  ckAllDays->setGeometry(672, 170, 100, 20);
  ckAllDays->hide();
  lbHelp = label(this, dateHelpText(QStringLiteral("我今天要复习的单词")), {8, 512, 766, 34}, "lbHelp");
  lbHelp->setWordWrap(true);

  timerBlink = new QTimer(this);
  timerBlink->setObjectName(QStringLiteral("timerBlink"));
  timerBlink->setInterval(150);
}

}  // namespace lexsel
