/*
 * Builds the hint dialog and runs it. The constructor lays out the title and tip labels beside a
 * column of step, help and return buttons. It then reads the activity's row for HintKind and takes
 * the captions, the button states, the setting key and the tip file from that row. LoadTips fills
 * the TipRing from the GBK tip file, and the step buttons move round the ring. Form_Unload writes
 * the check box to the user's settings once, whether the dialog ends through done or through its
 * destructor.
 */
#include "hintform.h"

#include "cmlexorcommon.h"
#include "common/ktcomm.h"
#include "lexorglobals.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "vantorcommon.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lexmain {

HintForm::HintForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HintForm"));
  setWindowTitle(QStringLiteral("日积月累"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  picArea = MakeTextPicture(this, QStringLiteral("Picture1"));
  // The labels are children of picArea and sit in its own vertical layout, with the tip label
  // taking the spare height.
  lbTitle = new QLabel(QString::fromUtf8(kHintDesignedTitle), picArea);
  lbTitle->setObjectName(QStringLiteral("lbTitle"));
  QFont titleFont = lbTitle->font();
  titleFont.setPointSize(12);
  titleFont.setBold(true);
  lbTitle->setFont(titleFont);
  QPalette red = lbTitle->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  lbTitle->setPalette(red);
  lblTipText = new QLabel(picArea);
  lblTipText->setObjectName(QStringLiteral("lblTipText"));
  lblTipText->setWordWrap(true);
  lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont tipFont = lblTipText->font();
  tipFont.setPointSizeF(10.5);
  lblTipText->setFont(tipFont);
  auto* area = new QVBoxLayout(picArea);
  area->addWidget(lbTitle);
  area->addWidget(lblTipText, 1);

  btNext = new QPushButton(QStringLiteral("下一个"), this);
  btNext->setObjectName(QStringLiteral("btNext"));
  btPrev = new QPushButton(QStringLiteral("上一个"), this);
  btPrev->setObjectName(QStringLiteral("btPrev"));
  btHelp = new QPushButton(QStringLiteral("详细帮助"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  cmdOK = new QPushButton(QStringLiteral("返回"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  // Only cmdOK answers Enter: the other buttons lose auto-default, so a focused step button does
  // not take over Enter and step instead of closing.
  cmdOK->setDefault(true);
  for (QPushButton* b : {btNext, btPrev, btHelp}) b->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btNext);
  buttons->addWidget(btPrev);
  buttons->addWidget(btHelp);
  buttons->addWidget(cmdOK);
  buttons->addStretch();

  ckDispNextTime = new QCheckBox(QStringLiteral("以后还显示此画面"), this);
  ckDispNextTime->setObjectName(QStringLiteral("ckDispNextTime"));
  // Starts unticked for every kind, so closing without ticking saves "0" under the kind's key.
  ckDispNextTime->setChecked(false);

  auto* top = new QHBoxLayout;
  top->addWidget(picArea, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(ckDispNextTime);
  setFixedSize(480, 300);

  connect(btNext, &QPushButton::clicked, this, [this] { ShowNextTip(); });
  connect(btPrev, &QPushButton::clicked, this, [this] { ShowPreviousTip(); });
  connect(btHelp, &QPushButton::clicked, this, [this] { btHelp_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { accept(); });

  // Form_Load
  m_tips.setTips({});
  CenterForm(*this);
  // The kind is read once here; btHelp_Click and Form_Unload use this copy, not later values of
  // HintKind.
  m_kind = globals().HintKind;
  // For a kind outside 1 to 7 there is no row: the designed title stays, all buttons show, and the
  // file name stays empty, so the missing-file text appears with an empty name.
  if (const HintKindInfo* info = hintKindInfo(m_kind)) {
    if (!info->title.isEmpty()) lbTitle->setText(info->title);
    if (info->checkCaption.isEmpty()) {
      ckDispNextTime->hide();
    } else {
      ckDispNextTime->setText(info->checkCaption);
    }
    TipSettingKey = info->settingKey;
    TipFileName = info->tipFile;
    // Shown and ShownInactive both leave the button visible and enabled, but btHelp_Click acts
    // only for Shown.
    btHelp->setVisible(info->help != HelpButton::Hidden);
    btHelp->setEnabled(info->help != HelpButton::Disabled);
    btPrev->setVisible(info->stepButtons);
    btNext->setVisible(info->stepButtons);
  }
  // On failure the instructions replace the tip text, naming the file that was looked for.
  if (!LoadTips(TipFileName)) lblTipText->setText(missingTipFileText(TipFileName));
}

// The m_unloaded guard means a dialog already closed through done does not save a second time
// here.
HintForm::~HintForm() { Form_Unload(); }

bool HintForm::LoadTips(const QString& fileName) {
  // A load that fails leaves no tips of an earlier one behind.
  m_tips.setTips({});
  // An empty name fails before any read and leaves the ring empty.
  if (fileName.isEmpty()) return false;
  // A missing file (or a folder of that name) fails the open.
  const lexor::ReadResult file = lexor::readFile(lexor::resolvePath(fileName), 1u << 20);
  if (file.error != lexor::ReadError::None) return false;
  // Bytes are decoded from GBK before splitting, so each element is one decoded line.
  m_tips.setTips(splitTipLines(lexor::fromGbk(
      std::string_view(reinterpret_cast<const char*>(file.data.data()), file.data.size()))));
  // Moves current from 0 to 1, so the first tip shows. An empty file still returns true, and the
  // label keeps its earlier text.
  ShowNextTip();
  return true;
}

void HintForm::DisplayCurrentTip() {
  // With no tips the label is left as it is, rather than blanked by tip()'s empty result.
  if (m_tips.count() > 0) lblTipText->setText(m_tips.tip());
}

void HintForm::ShowNextTip() {
  m_tips.next();
  DisplayCurrentTip();
}

void HintForm::ShowPreviousTip() {
  m_tips.previous();
  DisplayCurrentTip();
}

void HintForm::keyPressEvent(QKeyEvent* event) {
  // Esc presses the help button, when there is one to press.
  if (event->key() == Qt::Key_Escape) {
    // Esc is consumed either way: without this, QDialog would reject and close the dialog.
    if (!btHelp->isHidden() && btHelp->isEnabled()) btHelp->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void HintForm::btHelp_Click() {
  const HintKindInfo* info = hintKindInfo(m_kind);
  if (!info || info->helpPage.isEmpty() || info->help != HelpButton::Shown) return;
  // The dialog closes through done, which saves the setting, before the help page is opened.
  accept();
  // The path is built with backslash separators from AppPath.
  ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("\\doc\\") + info->helpPage));
}

void HintForm::done(int result) {
  // Runs for accept, reject and a close alike, so the check box is saved before the dialog goes.
  Form_Unload();
  QDialog::done(result);
}

void HintForm::Form_Unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  // Kind 4 (no cards) and any kind without a key write nothing.
  if (m_kind == 4 || TipSettingKey.isEmpty()) return;
  SaveUserSetting(TipSettingKey, ckDispNextTime->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace lexmain
