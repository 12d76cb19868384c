/*
 * Sizes and names the files of a sound export and runs its option dialog. The free functions
 * estimate the size from the word count and the cluster size of the target disk, build the base
 * path, and list the numbered part files. RecordOpForm uses them to check the name, folder, free
 * space and files to be replaced before it accepts. Its only output is RecordFileBase and
 * RecordGroupSize in the globals, which are cleared when the dialog is built and set just before
 * accept.
 */
#include "main/drills/recordopform.h"

#include "common/system.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/names.h"
#include "platform/services.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <cmath>

namespace lexmain {
namespace {

// Empty unless setFolderSpaceForTesting has installed a probe; while a probe is set, it answers
// every folderSpace call.
std::function<FolderSpace(const QString&)>& spaceProbe() {
  static std::function<FolderSpace(const QString&)> probe;
  return probe;
}

// Walks up to the nearest existing ancestor, so a folder not yet made is measured on the disk it
// would be on. With only /data present, /data/new/sub gives /data.
QString existingFolderOf(QString path) {
  QFileInfo info(path);
  while (!info.exists() && !info.isRoot() && !path.isEmpty()) {
    path = info.absolutePath();
    info = QFileInfo(path);
  }
  return info.absoluteFilePath();
}

// Parses a decimal group size and rounds it, so 12.4 gives 12. Text that is not a positive finite
// number gives 0, meaning one file, and anything from 1e9 up is capped at 1000000000.
int groupSize(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v) || v <= 0) return 0;
  return v >= 1e9 ? 1000000000 : int(std::lround(v));
}

}  // namespace

FolderSpace folderSpace(const QString& path) {
  if (spaceProbe()) return spaceProbe()(path);
  const QStorageInfo disk(existingFolderOf(path));
  FolderSpace s;
  if (!disk.isValid() || !disk.isReady()) return s;
  s.valid = true;
  // A disk that reports no block size is counted in 4096-byte clusters.
  s.clusterBytes = disk.blockSize() > 0 ? disk.blockSize() : 4096;
  s.freeBytes = disk.bytesAvailable();
  return s;
}

void setFolderSpaceForTesting(std::function<FolderSpace(const QString&)> probe) { spaceProbe() = std::move(probe); }

std::int64_t exportEstimateKilobytes(int words, std::int64_t clusterBytes) {
  const std::int64_t k = std::max<std::int64_t>(1, clusterBytes / 1024);
  // Allows 204 KB a word, rounded to a whole number of clusters of k KB, with clusters under 1 KB
  // counted as 1 KB. For example, 10 words on 64 KB clusters give 2040 / 64 = 31.875, so 32
  // clusters, or 2048 KB.
  const std::int64_t clusters = std::llround(double(std::max(words, 0)) * 204.0 / double(k));
  return clusters * k;
}

QString exportSizeText(int words, std::int64_t clusterBytes, bool toCd) {
  const std::int64_t kb = exportEstimateKilobytes(words, clusterBytes);
  // The MP3 figure is the CD figure divided by 64 in whole kilobytes, so 2040 K shows as 31 K.
  return QStringLiteral("该录音文件大小约为 ") + QString::number(toCd ? kb : kb / 64) + QStringLiteral("K");
}

QString recordFileBase(const QString& folder, const QString& name) {
  // Each of the two endings is stripped once, .wav first, so lesson.mp3.wav becomes lesson while
  // lesson.wav.mp3 keeps lesson.wav.
  QString n = name.trimmed();
  for (const char* ext : {".wav", ".mp3"})
    if (n.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) n.chop(4);
  if (QDir::isAbsolutePath(n)) return n.trimmed();
  const QString f = folder.trimmed();
  // A relative name is joined to the folder with a slash, so /music and lesson give /music/lesson.
  return (f.endsWith(QLatin1Char('/')) ? f + n : f + QLatin1Char('/') + n).trimmed();
}

int exportFileCount(int count, int perFile) {
  // No group size, or one of at least the word count, means one file. Otherwise the parts round
  // up, so 25 words in groups of ten make 3 files.
  if (perFile <= 0 || perFile >= count) return 1;
  return (count + perFile - 1) / perFile;
}

QString exportPartPath(const QString& base, int part, int parts, const QString& ext) {
  if (parts <= 1) return base + ext;
  // Parts are numbered from 1 with at least three digits, starting base001, and a thousandth part
  // widens to four.
  return base + QStringLiteral("%1").arg(part, 3, 10, QLatin1Char('0')) + ext;
}

QStringList exportOutputFiles(const QString& base, int count, int perFile, bool toCd) {
  const QString ext = toCd ? QStringLiteral(".wav") : QStringLiteral(".mp3");
  const int parts = exportFileCount(count, perFile);
  QStringList out;
  for (int part = 1; part <= parts; ++part) out << exportPartPath(base, part, parts, ext);
  return out;
}

RecordOpForm::RecordOpForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RecordOpForm"));
  setWindowTitle(QStringLiteral("单词录制设置"));
  LexorGlobals& g = globals();
  // These are cleared first, so after the dialog they hold values only if OK accepted it.
  g.RecordFileBase.clear();
  g.RecordGroupSize = 0;
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("录音文件名(不要输后缀名)："), this), 0, 0, 1, 3);
  teFileName = new QLineEdit(this);
  teFileName->setObjectName(QStringLiteral("teFileName"));
  QFont bold(QStringLiteral("Arial"));
  bold.setPointSizeF(9.75);
  bold.setBold(true);
  teFileName->setFont(bold);
  grid->addWidget(teFileName, 1, 0, 1, 3);
  lbFileSize = new QLabel(this);
  lbFileSize->setObjectName(QStringLiteral("lbFileSize"));
  grid->addWidget(lbFileSize, 2, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("请选择要将录音文件存放在哪个文件夹："), this), 3, 0, 1, 3);
  QString folder = GetUserSetting(QStringLiteral("RecordPath"), QString()).trimmed();
  // A saved folder that is empty or no longer a directory falls back to the home folder.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  teFolder = new QLineEdit(QDir::cleanPath(folder), this);
  teFolder->setObjectName(QStringLiteral("teFolder"));
  btFolder = new QPushButton(QStringLiteral("..."), this);
  btFolder->setObjectName(QStringLiteral("btFolder"));
  grid->addWidget(teFolder, 4, 0, 1, 2);
  grid->addWidget(btFolder, 4, 2);
  grid->addWidget(new QLabel(QStringLiteral("每个文件的单词数(0 为全部放在一个文件)："), this), 5, 0, 1, 2);
  teGroup = new QLineEdit(QStringLiteral("0"), this);
  teGroup->setObjectName(QStringLiteral("teGroup"));
  grid->addWidget(teGroup, 5, 2);
  grid->addWidget(new QLabel(QStringLiteral("录音文件生成需要较长时间，请耐心等待。"), this), 6, 0, 1, 3);
  auto* row = new QHBoxLayout;
  btOk = new QPushButton(QStringLiteral("开始录制"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp = new QPushButton(QStringLiteral("录制说明"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  row->addWidget(btOk);
  row->addWidget(btCancel);
  row->addWidget(btHelp);
  grid->addLayout(row, 7, 0, 1, 3);
  connect(btFolder, &QPushButton::clicked, this, &RecordOpForm::chooseFolder);
  connect(teFolder, &QLineEdit::editingFinished, this, &RecordOpForm::showEstimate);
  connect(btOk, &QPushButton::clicked, this, &RecordOpForm::btOk_Click);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] {
    ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("\\doc\\lexor2003help.htm#record")));
  });
  showEstimate();
  CenterForm(*this);
}

void RecordOpForm::showEstimate() {
  const LexorGlobals& g = globals();
  // A disk that cannot be read is estimated with 4096-byte clusters, and RecordToCd 1 selects the
  // CD figure.
  const FolderSpace s = folderSpace(teFolder->text().trimmed());
  lbFileSize->setText(exportSizeText(g.RangeWordCount, s.valid ? s.clusterBytes : 4096, g.RecordToCd == 1));
}

void RecordOpForm::chooseFolder() {
  const QString f = lexor::dialogs().existingFolder(this, QStringLiteral("请选择要将录音文件存放在哪个文件夹"),
                                                    teFolder->text().trimmed());
  if (f.isEmpty()) return;
  teFolder->setText(QDir::cleanPath(f));
  showEstimate();
}

void RecordOpForm::btOk_Click() {
  LexorGlobals& g = globals();
  const QString name = teFileName->text().trimmed();
  if (name.isEmpty()) {
    lexor::messages().show(QString::fromUtf8(kNoRecordName));
    return;
  }
  // The name becomes files in the chosen folder: never a path of its own.
  const lexor::NameCheck check = lexor::validateFileName(name);
  if (!check.ok) {
    lexor::messages().show(check.error);
    return;
  }
  const QString folder = teFolder->text().trimmed();
  const QString base = recordFileBase(folder, name);
  const QFileInfo target(base);
  // The folder part of the base must already exist, and a relative folder is resolved from the
  // current directory.
  if (!QFileInfo(target.absolutePath()).isDir() || target.fileName().isEmpty()) {
    lexor::messages().show(QString::fromUtf8(kCannotOpenFolder));
    return;
  }
  // The file system that will hold the files, not a fixed drive.
  const FolderSpace s = folderSpace(target.absolutePath());
  const std::int64_t need = exportEstimateKilobytes(g.RangeWordCount, s.clusterBytes) * 1024;
  // Only a readable disk with no more free bytes than the estimate triggers the question. Yes goes
  // on anyway, and any other answer keeps the dialog open.
  if (s.valid && s.freeBytes <= need &&
      lexor::messages().show(QString::fromUtf8(kDiskMayBeSmall), lexor::MsgButtons::YesNo,
                             lexor::MsgIcon::Question) != lexor::MsgAnswer::Yes)
    return;
  const int group = groupSize(teGroup->text());
  QStringList existing;
  // The same group size decides which part files are checked here and is handed on with the base.
  for (const QString& f : exportOutputFiles(base, g.RangeWordCount, group, g.RecordToCd == 1))
    if (QFileInfo::exists(f)) existing << QDir::toNativeSeparators(f);
  // Every file that would be overwritten is listed, and the default answer is No.
  if (!existing.isEmpty() &&
      lexor::messages().show(QString::fromUtf8(kReplaceFile) + existing.join(QLatin1Char('\n')),
                             lexor::MsgButtons::YesNoDefaultNo, lexor::MsgIcon::Question) != lexor::MsgAnswer::Yes)
    return;
  // The folder is remembered only once the export is accepted.
  SaveUserSetting(QStringLiteral("RecordPath"), folder);
  g.RecordFileBase = base;
  g.RecordGroupSize = group;
  accept();
}

}  // namespace lexmain
