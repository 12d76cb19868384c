/*
 * Shows usage tips one line at a time in a modal dialog. The constructor builds the window, then
 * decides whether it should appear at all. When it was not opened from the menu and the start-up
 * setting is off, it sets tag to "fail" and loads nothing, and runTipForm then skips exec.
 * Otherwise it loads the tips file; that load's call to nextTip moves current from 0 to 1 and
 * shows the first line. The buttons then step current around 1..tips.size(), wrapping at both
 * ends.
 */
#include "tipform.h"

#include "flasher/flasherstate.h"
#include "suitekit/sidekit.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tidelex {

TipForm::TipForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TipForm"));
  setWindowTitle(QStringLiteral("随风记 2001"));
  // The title bar carries no window buttons of its own, so the dialog is normally left through its
  // own buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* box = new QVBoxLayout(this);
  QFrame* picture = lexkit::MakeTextPicture(this, QStringLiteral("picTip"));
  auto* inner = new QVBoxLayout(picture);
  inner->addWidget(new QLabel(QStringLiteral("使用要点(共5条)"), picture));
  lblTipText = new QLabel(picture);
  lblTipText->setObjectName(QStringLiteral("lblTipText"));
  QFont song(QStringLiteral("宋体"));
  song.setPointSizeF(10.5);
  lblTipText->setFont(song);
  lblTipText->setWordWrap(true);
  lblTipText->setMinimumSize(360, 90);
  lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  inner->addWidget(lblTipText, 1);
  box->addWidget(picture, 1);
  chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("启动时显示(&S)"), this);
  chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
  auto* row = new QHBoxLayout;
  row->addWidget(chkLoadTipsAtStartup);
  row->addStretch();
  btPrev = new QPushButton(QStringLiteral("上一个要点"), this);
  btPrev->setObjectName(QStringLiteral("btPrev"));
  cmdNextTip = new QPushButton(QStringLiteral("下一个要点"), this);
  cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
  cmdOK = new QPushButton(QStringLiteral("继 续"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  row->addWidget(btPrev);
  row->addWidget(cmdNextTip);
  row->addWidget(cmdOK);
  box->addLayout(row);
  connect(btPrev, &QPushButton::clicked, this, [this] { prevTip(); });
  connect(cmdNextTip, &QPushButton::clicked, this, [this] { nextTip(); });
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  // Every change of the box is stored at once.
  connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, [](bool on) { SetShowTipsAtStartup(on); });
  adjustSize();
  lexkit::CenterForm(*this);

  // The whole layout above is built even on this path; only tag tells runTipForm not to show the
  // window.
  if (flasher().TipFromMenu == 0 && !ShowTipsAtStartup()) {
    tag = QStringLiteral("fail");
    return;
  }
  // Opening the window switches the start-up display back on.
  chkLoadTipsAtStartup->setChecked(true);
  SetShowTipsAtStartup(true);
  // When loading fails, tips stays empty, so DisplayCurrentTip does nothing and the buttons leave
  // this instruction text on screen.
  if (!LoadTips(kTipsFile)) {
    lblTipText->setText(kTipsFile + QStringLiteral(" 文件未找到？") + QStringLiteral("\r\n\r\n") +
                        QStringLiteral("使用记事本，创建一个名为 ") + kTipsFile +
                        QStringLiteral(" 的文本文件，其中每行一个技巧。 ") + QStringLiteral("然后，放在应用程序所在目录下。"));
  }
}

bool TipForm::LoadTips(const QString& file) {
  if (file.isEmpty()) return false;
  // A missing file fails the open: no separate look for it first.
  const lexor::ReadResult read = lexor::readFile(lexor::resolvePath(file), 1 << 20);
  // At most 1 << 20 bytes are read. A failed read returns false before tips or current change.
  if (!read) return false;
  // Decoded whole, then split: a line end byte is never part of a GBK
  // character, so the lines are those of the bytes.
  QString text = lexor::fromGbk(std::string_view(reinterpret_cast<const char*>(read.data.data()), read.data.size()));
  // Dropping one final line end stops an empty last tip. For example, "a\r\nb\r\n" becomes ["a",
  // "b"] after the split and the \r chop below.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  // Appends, so tips from an earlier load would stay in front of the new ones.
  tips << lines;
  // Moves current from 0 to 1 and shows the first tip.
  nextTip();
  return true;
}

void TipForm::DisplayCurrentTip() {
  if (!tips.isEmpty() && current >= 1 && current <= tips.size()) lblTipText->setText(tips[current - 1]);
}

void TipForm::nextTip() {
  current += 1;
  // Wraps past the end: with 5 tips, current goes from 5 to 1.
  if (current > tips.size()) current = 1;
  DisplayCurrentTip();
}

void TipForm::prevTip() {
  current -= 1;
  // From 1 it wraps to the last tip. With no tips, current becomes 0, which DisplayCurrentTip
  // ignores.
  if (current < 1) current = int(tips.size());
  DisplayCurrentTip();
}

void runTipForm(QWidget* owner) {
  TipForm t(owner);
  // The constructor has already made the decision; otherwise the window is shown modally through
  // the dialog service.
  if (t.tag == QLatin1String("fail")) return;
  lexor::dialogs().exec(t);
}

}  // namespace tidelex
