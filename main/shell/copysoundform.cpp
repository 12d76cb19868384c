/*
 * Builds the dialog shown when the recorded word sounds are missing and carries out its three
 * choices. The retry and copy handlers check the disc with vcIfCdFileReady and treat a non-zero
 * result as the disc being present, with its drive filled in. SoundFilesReady is set to -1 when
 * the sounds can be heard and 0 otherwise. Each handler either closes the dialog or shows a
 * message and leaves it open. Form_Unload writes the "InsertCD" setting from both done() and the
 * destructor, and m_unloaded makes sure only the first of these calls writes it.
 */
#include "copysoundform.h"

#include "cmlexorcommon.h"
#include "common/ktcomm.h"
#include "lexorglobals.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "vantorcommon.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lexmain {

CopySoundForm::CopySoundForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CopySoundForm"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  QFont song(QStringLiteral("宋体"), 12);
  setFont(song);

  frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Label2 = new QLabel(QStringLiteral(
      "       软件光盘没有放好。请将<<澄心记 2003 安装盘》光盘放入光驱。不放入光盘也能用，只是听不到单词的真人发音了，但能听到合成语音。"),
      frame);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label1 = new QLabel(QStringLiteral(
      "    您也可以将所有单词声音文件拷贝到硬盘,那么以后不要放光盘也能听到单词的真人发音。方法是把光盘上的 wdpron2 文件夹拖到您的硬盘上安装着《澄心记2003》的目录中去。（缺省的是c:\\vantorlingo5)"),
      frame);
  Label1->setObjectName(QStringLiteral("Label1"));
  for (QLabel* l : {Label2, Label1}) l->setWordWrap(true);
  ckNoAgain = new QCheckBox(QStringLiteral("以后不再出现这个提醒信息"), frame);
  ckNoAgain->setObjectName(QStringLiteral("ckNoAgain"));
  // The box is hidden, so the user cannot tick it, but Form_Unload still reads its state.
  ckNoAgain->setVisible(false);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(Label2);
  frameLayout->addWidget(Label1);
  frameLayout->addWidget(ckNoAgain);

  btRetry = new QPushButton(QStringLiteral("放入光盘后继续"), this);
  btRetry->setObjectName(QStringLiteral("btRetry"));
  btCopy = new QPushButton(QStringLiteral("拷贝声音文件到硬盘"), this);
  btCopy->setObjectName(QStringLiteral("btCopy"));
  btCancel = new QPushButton(QStringLiteral("不放光盘，继续"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  // One button a row: their captions are long for the dialog's width.
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btRetry);
  buttons->addWidget(btCopy);
  buttons->addWidget(btCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);

  connect(btRetry, &QPushButton::clicked, this, [this] { btRetry_Click(); });
  connect(btCopy, &QPushButton::clicked, this, [this] { btCopy_Click(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });

  // 6000 by 4590 twips, taller when the fonts of this desktop need it.
  setFixedWidth(6000 / 15);
  // Twips are divided by 15 to give pixels: 6000 / 15 = 400 wide, and 4590 / 15 = 306 high unless
  // the layout needs more height at a width of 400.
  setFixedHeight(std::max(4590 / 15, layout->totalHeightForWidth(6000 / 15)));
  CenterForm(*this);
  SetProductCaption(*this);
}

// A dialog destroyed without passing through done() still saves the setting.
CopySoundForm::~CopySoundForm() { Form_Unload(); }

// done() is reached by accept(), reject() and closing the window, so every way out saves the
// setting before the dialog finishes.
void CopySoundForm::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

void CopySoundForm::btRetry_Click() {
  LexorGlobals& g = globals();
  std::string drive;
  // A non-zero result means the disc was found, so the sounds are treated as available.
  if (ktcomm::vcIfCdFileReady(lexor::toGbk(g.SoundCdMarker), drive) != 0) {
    g.SoundFilesReady = -1;
    accept();
    return;
  }
  g.SoundFilesReady = 0;
  // The dialog stays open, so the user can insert the disc and retry, copy, or go on without it.
  lexor::messages().show(QString::fromUtf8(kMsgCdNotReady));
}

void CopySoundForm::btCopy_Click() {
  LexorGlobals& g = globals();
  std::string drive;
  if (ktcomm::vcIfCdFileReady(lexor::toGbk(g.SoundCdMarker), drive) == 0) {
    g.SoundFilesReady = 0;
    lexor::messages().show(QString::fromUtf8(kMsgCdNotReady));
    return;
  }
  // The drive comes back from the engine in GBK and is turned back into a QString here.
  const QString disc = lexor::fromGbk(drive);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // An empty AppPath falls back to the root folder.
  const QString target = lexor::resolvePath(QDir(g.AppPath.isEmpty() ? QStringLiteral("/") : g.AppPath)
                                                .filePath(QStringLiteral("wdpron2")));
  // mkpath also creates any missing parent folders.
  if (!QDir(target).exists()) QDir().mkpath(target);
  lexor::RefusedFiles refused;
  const CopyResult r = copyFilesOnly(QDir(disc).filePath(QStringLiteral("wdpron2/*.*")), target, &refused);
  // The cursor is restored before any message box is shown, so the boxes do not appear under the
  // wait cursor.
  QApplication::restoreOverrideCursor();
  // A name that would lead out of the sound folder, or a file that leads out
  // of the disc, is left behind by name; the rest are copied.
  if (!refused.empty())
    lexor::messages().show(refusedFilesMessage(refused), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
  // On failure or abort the dialog stays open and SoundFilesReady keeps its earlier value.
  if (r == CopyResult::Failed) {
    lexor::messages().show(QString::fromUtf8(kCopyFailed));
    return;
  }
  if (r == CopyResult::Aborted) {
    lexor::messages().show(QString::fromUtf8(kCopyAborted));
    return;
  }
  g.SoundFilesReady = -1;
  accept();
}

void CopySoundForm::btCancel_Click() {
  // Choosing to go on without the disc leaves only synthesised speech.
  globals().SoundFilesReady = 0;
  reject();
}

void CopySoundForm::Form_Unload() {
  // The first call sets the flag, so a later destructor call writes nothing more.
  if (m_unloaded) return;
  m_unloaded = true;
  lexor::settings().set(QString::fromLatin1(kApp), QStringLiteral("Alluser"), QStringLiteral("InsertCD"),
                        ckNoAgain->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace lexmain
