/*
 * Builds the dialog that picks where a sound export is written, with helpers for the size estimate
 * and the output path. The constructor clears RecordFileBase and RecordGroupSize, so a cancel
 * leaves them empty. It fills the folder from the "RecordPath" setting and shows the estimated
 * size for RangeWordCount words. OK turns the folder and name into a path without extension, warns
 * when the disk may be too small, saves the folder and stores the results.
 */
#include "main/learning/recordexportform.h"

#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

namespace lexmain {

std::int64_t estimatedExportBytes(int words, bool toCd) {
  // About two and a half seconds a word, voice and pause.
  const std::int64_t perSecond = toCd ? 44100 * 4 : 11025;
  // words is widened before the multiplication so the product cannot overflow int. For example, 10
  // words to CD give 10 * 176400 * 5 / 2 + 44 = 4410044 bytes.
  return std::int64_t(words) * perSecond * 5 / 2 + 44;
}

QString recordFileBase(const QString& folder, const QString& name) {
  // A name with a drive letter, such as "D:x.wav", is taken as a full path even where QDir does
  // not count it as absolute; any other name is joined to the folder.
  QString path = QDir::isAbsolutePath(name) || (name.size() > 1 && name[1] == QLatin1Char(':'))
                     ? name
                     : QDir(folder).filePath(name);
  const QFileInfo info(path);
  // Only the last suffix goes: "a/b.c.wav" becomes "a/b.c".
  if (!info.suffix().isEmpty()) path.chop(info.suffix().size() + 1);
  return path;
}

RecordOpForm::RecordOpForm(const QString& tag, QWidget* parent) : QDialog(parent), m_tag(tag) {
  setObjectName(QStringLiteral("RecordOpForm"));
  SetProductCaption(*this);
  auto& g = globals();
  g.RecordFileBase.clear();
  g.RecordGroupSize = 0;
  auto* grid = new QGridLayout(this);
  teFolder = new QLineEdit(GetUserSetting(QStringLiteral("RecordPath"), QDir::homePath()), this);
  teFolder->setObjectName(QStringLiteral("teFolder"));
  btFolder = new QPushButton(QStringLiteral("..."), this);
  btFolder->setObjectName(QStringLiteral("btFolder"));
  teFile = new QLineEdit(this);
  teFile->setObjectName(QStringLiteral("teFile"));
  teGroup = new QLineEdit(QStringLiteral("0"), this);
  teGroup->setObjectName(QStringLiteral("teGroup"));
  const std::int64_t bytes = estimatedExportBytes(g.RangeWordCount, g.RecordToCd == 1);
  lbSize = new QLabel(QStringLiteral("文件大小约 %1 KB").arg(bytes / 1024), this);
  lbSize->setObjectName(QStringLiteral("lbSize"));
  btOk = new QPushButton(QStringLiteral("确定"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  grid->addWidget(new QLabel(QStringLiteral("文件夹:"), this), 0, 0);
  grid->addWidget(teFolder, 0, 1);
  grid->addWidget(btFolder, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("文件名(") + tag + QStringLiteral("):"), this), 1, 0);
  grid->addWidget(teFile, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("每个文件的单词数(0 为一个文件):"), this), 2, 0);
  grid->addWidget(teGroup, 2, 1, 1, 2);
  grid->addWidget(lbSize, 3, 0, 1, 3);
  auto* row = new QHBoxLayout;
  row->addWidget(btOk);
  row->addWidget(btCancel);
  grid->addLayout(row, 4, 0, 1, 3);
  connect(btFolder, &QPushButton::clicked, this, [this] {
    const QString f = lexor::dialogs().existingFolder(this, QStringLiteral("选择文件夹"), teFolder->text());
    if (!f.isEmpty()) teFolder->setText(f);
  });
  connect(btOk, &QPushButton::clicked, this, &RecordOpForm::btOk_Click);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  CenterForm(*this);
}

void RecordOpForm::btOk_Click() {
  auto& g = globals();
  const QString name = teFile->text().trimmed();
  if (name.isEmpty()) {
    lexor::messages().show(QString::fromUtf8(kNoRecordName));
    return;
  }
  const QString base = recordFileBase(teFolder->text().trimmed(), name);
  const QStorageInfo disk(QFileInfo(base).absolutePath());
  // The check is skipped when Qt cannot query the disk. The warning only asks, and No keeps the
  // dialog open with nothing saved.
  if (disk.isValid() && disk.bytesAvailable() < estimatedExportBytes(g.RangeWordCount, g.RecordToCd == 1) &&
      lexor::messages().show(QString::fromUtf8(kDiskMayBeSmall), lexor::MsgButtons::YesNo,
                             lexor::MsgIcon::Question) == lexor::MsgAnswer::No)
    return;
  SaveUserSetting(QStringLiteral("RecordPath"), teFolder->text().trimmed());
  // The first character of the folder is stored as the drive, for example "D" for "D:/rec".
  SaveUserSetting(QStringLiteral("RecordDrive"), teFolder->text().trimmed().left(1));
  g.RecordFileBase = base;
  // An empty, non-numeric or negative count becomes 0, which the label presents as one file.
  g.RecordGroupSize = std::max(0, teGroup->text().trimmed().toInt());
  accept();
}

}  // namespace lexmain
