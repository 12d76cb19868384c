#pragma once
// RecordOpForm: where a sound export goes. It offers the folder last used
// ("RecordDrive"/"RecordPath"; the drive list of old became a folder
// chooser), a file name and the words per file, and leaves RecordFileBase
// (the path without extension, empty when cancelled) and RecordGroupSize.
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lexmain {

inline constexpr char kNoRecordName[] = "您还没有输录音文件名";
inline constexpr char kDiskMayBeSmall[] =
    "    您选的目录所在的盘可能空间不够。最好选别的盘上的文件夹后再开始录制，否则可能出错。现在马上就开始录制吗？";

// Bytes a run of words may need: CD quality or the temporary 8-bit wave.
std::int64_t estimatedExportBytes(int words, bool toCd);
// The output path without extension: a name that is already a full path is
// taken as it is, else it is joined to the folder; an extension is dropped.
QString recordFileBase(const QString& folder, const QString& name);

class RecordOpForm final : public QDialog {
  Q_OBJECT
 public:
  RecordOpForm(const QString& tag, QWidget* parent = nullptr);
  QLineEdit* teFolder;
  QPushButton* btFolder;
  QLineEdit* teFile;
  QLineEdit* teGroup;
  QLabel* lbSize;
  QPushButton* btOk;
  QPushButton* btCancel;
  void btOk_Click();

 private:
  QString m_tag;
};

}  // namespace lexmain
