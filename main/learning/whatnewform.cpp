/*
 * Builds a fixed-size modal notice: wrapped labels in a sunken frame list the actions that make a
 * page count as newly learned, and an OK button accepts the dialog. TimerHint_Timer reads the
 * "HintNew" user setting. Unless that setting reads as zero, it sets the shared HintKind to 1 and
 * runs a HintForm modally with its "display next time" box ticked.
 */
#include "main/learning/whatnewform.h"

#include "main/shell/cmlexorcommon.h"
#include "main/shell/hintform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lexmain {

WhatNewForm::WhatNewForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("WhatNewForm"));
  setWindowTitle(QStringLiteral("不能重点记忆"));
  // Like the panel's tab offsets, the sizes are written as twips divided by 15 to give pixels.
  setFixedSize(6210 / 15, 4320 / 15);
  auto* outer = new QVBoxLayout(this);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Sunken);
  auto* col = new QVBoxLayout(frame);
  const std::pair<const char*, const char*> lines[] = {
      {"lbTitle", "    您没有学新词，不能进行重点记忆。仅当您对一个没学过的页进行以下操作之一时，软件才认为您学了新词："},
      {"lbChangeDegree", "1.改变了单词的陌生程度"},
      {"lbCard", "2.将某些单词制成了卡片。(批量制卡不算)"},
      {"lbSpell", "3.做过词义回想或拼写练习。"},
      {"lbBorwse", "4.自动浏览了一个没学过的页。"},
      {"Label1", "    每一页有没学过、刚学的、正在学、已学过四种状态。页状态显示在界面底部中间"}};
  for (const auto& [name, text] : lines) {
    auto* l = new QLabel(QString::fromUtf8(text), frame);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setFont(QFont(QStringLiteral("宋体"), 10));
    col->addWidget(l);
  }
  outer->addWidget(frame);
  btOK = new QPushButton(QStringLiteral("OK"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  outer->addWidget(btOK, 0, Qt::AlignHCenter);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  CenterForm(*this);
}

bool TimerHint_Timer(QWidget* parent) {
  if (GetUserSetting(QStringLiteral("HintNew"), QStringLiteral("1")).trimmed().toDouble() == 0) return false;
  globals().HintKind = 1;
  HintForm hint(parent);
  hint.ckDispNextTime->setChecked(true);
  lexor::dialogs().exec(hint);
  return true;
}

}  // namespace lexmain
