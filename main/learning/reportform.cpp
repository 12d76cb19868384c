#include "main/learning/reportform.h"

#include "main/shell/cmlexorcommon.h"
#include "main/shell/vantorcommon.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace lexmain {
namespace {
// A row of the report is at least as tall as its font's line, so that a
// substitute for 宋体 with a taller line is not cut.
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, const char* name = nullptr) {
  auto* l = new QLabel(text, parent);
  l->setFont(QFont(QStringLiteral("宋体"), 12));
  l->setGeometry(left / 15, top / 15, width / 15, std::max(300 / 15, QFontMetrics(l->font()).height()));
  if (name) l->setObjectName(QLatin1String(name));
  return l;
}
}  // namespace

ReportForm::ReportForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReportForm"));
  SetProductCaption(*this);
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  QLabel* heading = label(frame, QStringLiteral("单词个数"), 2190, 300, 1200);
  heading->setAlignment(Qt::AlignCenter);
  const char* captions[] = {"总词数:", "学过的词数:", "陌生程度 0: ", "陌生程度 1: ", "陌生程度 2: ",
                            "陌生程度 3: ", "陌生程度 4: ", "陌生程度 5: "};
  const int tops[] = {750, 1140, 1500, 1890, 2250, 2610, 2970, 3330};
  for (int i = 0; i < 8; ++i)
    label(frame, QString::fromUtf8(captions[i]), 330, tops[i], 1545)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbTotal = label(frame, QString(), 2190, tops[0], 1200, "lbTotal");
  lbLearned = label(frame, QString(), 2190, tops[1], 1200, "lbLearned");
  for (int i = 0; i < 6; ++i) {
    lbDegree[i] = label(frame, QString(), 2190, tops[2 + i], 1200);
    lbDegree[i]->setObjectName(QStringLiteral("lbDegree(%1)").arg(i));
  }
  // The frame leaves as much room under its last row as above its heading,
  // and the button stands clear below it (the window's size in twips
  // includes its caption, which Qt's does not).
  const int frameHeight = lbDegree[5]->geometry().bottom() + 1 + heading->y();
  frame->setGeometry(8, 4, 3675 / 15 - 16, frameHeight);
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(1200 / 15, frame->geometry().bottom() + 1 + 10, 1200 / 15, 400 / 15);
  setFixedSize(3675 / 15, Command1->geometry().bottom() + 1 + 12);
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
  CenterForm(*this);
}

}  // namespace lexmain
