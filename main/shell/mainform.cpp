#include "mainform.h"

#include "cmlexorcommon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace lexmain {

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainForm"));
  SetProductCaption(*this);
  lbUser = new QLabel(this);
  lbUser->setObjectName(QStringLiteral("lbUser"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbUser);
  layout->addStretch();
  resize(640, 480);
}

void MainForm::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::quit();
}

}  // namespace lexmain
