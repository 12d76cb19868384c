#pragma once
// The flasher's small dialogs: degree range, speed, colour pair, start-up
// mode and word preview. Each runs modally through the dialog service, as a
// child of the word window, so that it stands above it (also while the word
// window stays on top).
#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tidelex {

class BrowseForm;

class DegreeForm final : public QDialog {
 public:
  explicit DegreeForm(BrowseForm& form);
  QComboBox* cbMin = nullptr;
  QComboBox* cbMax = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;
  void ok();
  // Esc and the window's close box cancel only while 取消 is enabled: once a
  // range without words has been chosen, the dialog is left with a range
  // that gives words.
  void reject() override;

 private:
  BrowseForm& m_form;
};

class SpeedForm final : public QDialog {
 public:
  explicit SpeedForm(BrowseForm& form);
  QLabel* lbSpeed = nullptr;
  QScrollBar* hsSpeed = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;
  void ok();
  // "每个单词停留" + seconds + "秒", the seconds in their shortest form.
  static QString speedText(int tenths);

 private:
  BrowseForm& m_form;
};

class ColorForm final : public QDialog {
 public:
  explicit ColorForm(BrowseForm& form);
  QListWidget* ColorList = nullptr;
  QLabel* lbSample = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;
  void showPair(int row);
  void ok();

 private:
  BrowseForm& m_form;
};

class StartupForm final : public QDialog {
 public:
  explicit StartupForm(QWidget* parent = nullptr);
  QRadioButton* rbReview[2] = {nullptr, nullptr};
  QPushButton* btOk = nullptr;
  void ok();
};

class PreviewForm final : public QDialog {
 public:
  explicit PreviewForm(BrowseForm& form);
  QLabel* lbRange = nullptr;
  QListWidget* lsPreview = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;
  // The list entry of every row (only entries at or above the threshold have rows).
  std::vector<int> rowEntry;
  void ok();

 private:
  BrowseForm& m_form;
};

// The 23 colour scheme names, in the order of their numbers.
const QStringList& colorSchemeNames();

void runDegreeForm(BrowseForm& form);
void runSpeedForm(BrowseForm& form);
void runColorForm(BrowseForm& form);
void runStartupForm(QWidget* owner = nullptr);
void runPreviewForm(BrowseForm& form);

}  // namespace tidelex
