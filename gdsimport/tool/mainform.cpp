/*
 * Builds the import window and routes its buttons: Browse fills the file field, Import hands the
 * file and title fields to importWordFile, the download button opens the word-library help page,
 * and Quit accepts the dialog. Every widget is parented to the dialog, named through named() and
 * placed on a seven-row grid. Browse puts back the current folder afterwards, because the import
 * relies on the user folder being current.
 */
#include "mainform.h"

#include "common/system.h"
#include "importtool.h"
#include "suitekit/sidekit.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gdstool {

namespace {
// Sets the object name and returns the same pointer, so creating, naming and storing a widget fit
// in one expression.
template <typename T>
T* named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}
}  // namespace

MainForm::MainForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromUtf8(kCaption));
  Label1 = named(new QLabel(QStringLiteral(
                     "    本工具的目的是将“轻轻松松背单词 Ⅱ”软件的单词库(后缀名是.gds 的文件)导入《澄心记2003》中使用。"
                     "由于《轻轻松松背单词 Ⅱ》的厂家有可能更改词库本格式，以及其他原因，所以本工具不保证能用。"
                     "如果导入成功，那么您可以在“您自己添加的书本”中找到新书"),
                     this),
                 "Label1");
  Label1->setWordWrap(true);
  btDownloadPgy = named(new QPushButton(QStringLiteral("到网上下载《轻轻松松背单词》的词库"), this), "btDownloadPgy");
  lbFileName = named(new QLabel(QStringLiteral("要导入的词库文件名："), this), "lbFileName");
  teFileName = named(new QLineEdit(this), "teFileName");
  btBrowse = named(new QPushButton(QStringLiteral("浏览"), this), "btBrowse");
  Label3 = named(new QLabel(QStringLiteral("词库导入后在《澄心记》中的书名是：(比如 \"大学英语精读\")"), this), "Label3");
  teBookName = named(new QLineEdit(this), "teBookName");
  btImport = named(new QPushButton(QStringLiteral("导 入"), this), "btImport");
  Command3 = named(new QPushButton(QStringLiteral("退 出"), this), "Command3");

  // Rows from the top: explanation, download button, file caption, file field with Browse in
  // column 2, title caption, title field, and the Import and Quit row pushed right by a stretch.
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 3);
  grid->addWidget(btDownloadPgy, 1, 0, 1, 3, Qt::AlignLeft);
  grid->addWidget(lbFileName, 2, 0, 1, 3);
  grid->addWidget(teFileName, 3, 0, 1, 2);
  grid->addWidget(btBrowse, 3, 2);
  grid->addWidget(Label3, 4, 0, 1, 3);
  grid->addWidget(teBookName, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btImport);
  buttons->addWidget(Command3);
  grid->addLayout(buttons, 6, 0, 1, 3);
  setMinimumWidth(520);
  btImport->setDefault(true);
  // Enter after a file was chosen (the focus still on 浏览) means 导入.
  btBrowse->setAutoDefault(false);
  // The download button is not auto-default either, so Enter while it has the focus never opens
  // the help page.
  btDownloadPgy->setAutoDefault(false);

  connect(btBrowse, &QPushButton::clicked, this, &MainForm::btBrowse_Click);
  connect(btImport, &QPushButton::clicked, this, &MainForm::btImport_Click);
  connect(btDownloadPgy, &QPushButton::clicked, this, &MainForm::btDownloadPgy_Click);
  // Quit only closes the dialog; main then closes the dictionaries.
  connect(Command3, &QPushButton::clicked, this, &QDialog::accept);
  adjustSize();
  lexkit::CenterForm(*this);
}

void MainForm::btBrowse_Click() {
  // The dialog must not leave another folder current: the import works in the user folder.
  const QString here = QDir::currentPath();
  // Word files are the learner's own: the dialog starts in the home folder.
  const QString name = lexor::dialogs().openFileName(this, windowTitle(), QDir::homePath(),
                                                     QStringLiteral("*.gds (*.gds *.GDS);;* (*)"));
  // A cancelled dialog gives an empty name and a name holding '*' is no single file; neither
  // changes the field.
  if (!name.isEmpty() && !name.contains(QLatin1Char('*'))) teFileName->setText(QDir::toNativeSeparators(name));
  QDir::setCurrent(here);
}

// The result is not used: importWordFile has already shown the outcome or the reason it stopped.
void MainForm::btImport_Click() { importWordFile(teFileName->text(), teBookName->text()); }

// The help page path is converted to GBK before it is handed to the page opener.
void MainForm::btDownloadPgy_Click() { ktcomm::vcHttpPage(lexor::toGbk(wordLibraryHelpPage())); }

}  // namespace gdstool
