// The controls of the date-range selector and where they stand.
#include "selector/selectordateform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace lexsel {
namespace {

constexpr char kDateHeading[] = "初记日期       页数       已复习次数";
constexpr char kMissedHeading[] = "初记日期        页数           未按时进行的复习";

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
  auto* l = named(new QListWidget(parent), name);
  l->setGeometry(at);
  l->setFont(QFont(QStringLiteral("Arial"), 9));
  l->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  // Sorted lists are filled in their sorted order by the model; the widget
  // keeps the order it is given.
  Q_UNUSED(sorted);
  return l;
}

QToolButton* arrow(QWidget* parent, const char* name, Qt::ArrowType type, QRect at) {
  auto* b = named(new QToolButton(parent), name);
  b->setArrowType(type);
  b->setGeometry(at);
  return b;
}

QGroupBox* frame(QWidget* parent, const char* caption, const char* name, QRect at) {
  auto* f = named(new QGroupBox(QString::fromUtf8(caption), parent), name);
  f->setGeometry(at);
  return f;
}

// A small coloured box of the legend.
void swatch(QWidget* parent, const char* name, const char* colour, QRect at) {
  auto* box = label(parent, QString(), at, name);
  box->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(colour)));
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

  frRecord = frame(this, "1.您的初记情况记录", "frRecord", {8, 6, 244, 312});
  pnYear = label(frRecord, QString(), {10, 22, 70, 22}, "pnYear");
  pnYear->setFrameShape(QFrame::Panel);
  pnYear->setFrameShadow(QFrame::Sunken);
  UdYearUp = arrow(frRecord, "UdYear(up)", Qt::UpArrow, {80, 22, 16, 11});
  UdYearDown = arrow(frRecord, "UdYear(down)", Qt::DownArrow, {80, 33, 16, 11});
  pnMonth = label(frRecord, QString(), {112, 22, 56, 22}, "pnMonth");
  pnMonth->setFrameShape(QFrame::Panel);
  pnMonth->setFrameShadow(QFrame::Sunken);
  udMonthUp = arrow(frRecord, "udMonth(up)", Qt::UpArrow, {168, 22, 16, 11});
  udMonthDown = arrow(frRecord, "udMonth(down)", Qt::DownArrow, {168, 33, 16, 11});
  btAdd = button(frRecord, "添 加", "btAdd", {180, 20, 56, 26});
  label(frRecord, heading, {10, 50, 230, 18}, "Label4");
  lsSrcDate = list(frRecord, "lsSrcDate", {10, 68, 226, 234}, true, true);

  frRecommend = frame(this, "2.以下单词今天处于遗忘临界日，建议练习", "frRecommend", {8, 322, 244, 188});
  label(frRecommend, heading, {10, 22, 230, 18}, "Label8");
  lsRecommend = list(frRecommend, "lsRecommend", {10, 40, 226, 106}, true, false);
  lbTotalRecommend = label(frRecommend, QString(), {10, 156, 70, 20}, "lbTotalRecommend");
  btAddRecommend = button(frRecommend, "添加", "btAddRecommend", {84, 152, 70, 26});
  btAddAllRecommend = button(frRecommend, "全部添加", "btAddAllRecommend", {160, 152, 76, 26});

  frMissing = frame(this, "3.以下单词未能按计划及时进行复习，建议今天练习", "frMissing", {258, 6, 394, 188});
  label(frMissing, QString::fromUtf8(kMissedHeading), {10, 22, 376, 18}, "Label6");
  lsMissing = list(frMissing, "lsMissing", {10, 40, 374, 108}, true, false);
  lbTotalMissing = label(frMissing, QString(), {10, 156, 90, 20}, "lbTotalMissing");
  btAddMissing = button(frMissing, "添加", "btAddMissing", {232, 154, 70, 26});
  btAddAllMissing = button(frMissing, "全部添加", "btAddAllMissing", {308, 154, 76, 26});

  frToday = frame(this, "我今天要练习的单词", "frToday", {258, 200, 256, 310});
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

  frPreviewDate = frame(this, "", "frPreviewDate", {520, 196, 252, 314});
  lbThisDay = label(frPreviewDate, QStringLiteral("   在这一天初记了以下单词："), {8, 18, 238, 18}, "lbThisDay");
  lsPreview = list(frPreviewDate, "lsPreview", {8, 38, 238, 112}, false, false);
  QPalette grey = lsPreview->palette();
  grey.setColor(QPalette::Base, palette().color(QPalette::Button));
  lsPreview->setPalette(grey);
  label(frPreviewDate, QStringLiteral("    您应该在以下的遗忘临界日复习这些单词："), {4, 154, 244, 18}, "Label1");
  for (int j = 0; j < 7; ++j)
    lbForgetDay[static_cast<std::size_t>(j)] = label(frPreviewDate, QString(), {24, 173 + 17 * j, 200, 17},
                                                     QStringLiteral("lbForgetDay(%1)").arg(j).toLatin1().constData());
  swatch(frPreviewDate, "Label2", "rgb(0,192,0)", {24, 296, 10, 10});
  label(frPreviewDate, QStringLiteral("实际复习日期"), {38, 292, 80, 18}, "Label5");
  swatch(frPreviewDate, "Label9", "rgb(128,0,0)", {128, 296, 10, 10});
  label(frPreviewDate, QStringLiteral("遗忘临界日"), {142, 292, 80, 18}, "Label10");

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
