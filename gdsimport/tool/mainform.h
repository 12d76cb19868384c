/*
 * Declares the import window, a dialog whose widgets are public pointers the constructor creates
 * and lays out, and whose three click handlers it connects as plain member functions.
 */
#pragma once
// The import tool's window: file, title, import.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gdstool {

class MainForm : public QDialog {
  Q_OBJECT
 public:
  explicit MainForm(QWidget* parent = nullptr);

  QLabel* Label1;
  QPushButton* btDownloadPgy;
  QLabel* lbFileName;
  QLineEdit* teFileName;
  QPushButton* btBrowse;
  QLabel* Label3;
  QLineEdit* teBookName;
  QPushButton* btImport;
  QPushButton* Command3;

  void btBrowse_Click();
  void btImport_Click();
  void btDownloadPgy_Click();
};

}  // namespace gdstool
