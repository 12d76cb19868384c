#pragma once
// RecordOpForm ("单词录制设置"): where a sound export goes. The learner names
// the file, picks its folder (a folder chooser; "RecordPath" keeps the last
// one), may split the words into numbered files of a group size, sees the
// size estimate and is warned when the folder's file system may be too
// small or when an output file exists. Leaves RecordFileBase (the output
// path without extension, "" when cancelled) and RecordGroupSize.
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lexmain {

inline constexpr char kNoRecordName[] = "您还没有输录音文件名";
inline constexpr char kCannotOpenFolder[] = "不能访问该盘.";
inline constexpr char kDiskMayBeSmall[] =
    "    您选的目录所在的盘可能空间不够。最好选别的盘上的文件夹后再开始录制，否则可能出错。现在马上就开始录制吗？";
inline constexpr char kReplaceFile[] = "录音文件已经存在，要替换它吗？\n";

// What a folder's file system reports: its allocation unit and free bytes.
struct FolderSpace {
  std::int64_t clusterBytes = 0;
  std::int64_t freeBytes = 0;
  bool valid = false;
};
// Asks the file system that holds the path (or its nearest existing parent).
FolderSpace folderSpace(const QString& path);
// Tests replace the file-system query; an empty function restores it.
void setFolderSpaceForTesting(std::function<FolderSpace(const QString&)> probe);

// 204 KB a word in whole clusters: the estimate in kilobytes for the CD-audio
// file, and a 64th of it for MP3. A cluster under 1 KB counts as 1 KB.
std::int64_t exportEstimateKilobytes(int words, std::int64_t clusterBytes);
QString exportSizeText(int words, std::int64_t clusterBytes, bool toCd);
// The output path without extension: a name that is a full path is taken
// as it is, else it goes into the folder; a typed .wav or .mp3 is dropped.
QString recordFileBase(const QString& folder, const QString& name);
// Number of files a run of `count` words gives with `perFile` words a file
// (0, or not fewer than count: one unnumbered file).
int exportFileCount(int count, int perFile);
// "<base>001.wav" ... for part i (1-based) of a split export; base + ext
// when there is one file.
QString exportPartPath(const QString& base, int part, int parts, const QString& ext);
// The files an export of `count` words would write.
QStringList exportOutputFiles(const QString& base, int count, int perFile, bool toCd);

class RecordOpForm final : public QDialog {
  Q_OBJECT
 public:
  explicit RecordOpForm(QWidget* parent = nullptr);
  QLineEdit* teFileName;
  QLabel* lbFileSize;
  QLineEdit* teFolder;
  QPushButton* btFolder;
  QLineEdit* teGroup;
  QPushButton* btOk;
  QPushButton* btCancel;
  QPushButton* btHelp;
  void btOk_Click();
  void chooseFolder();

 private:
  void showEstimate();
};

}  // namespace lexmain
