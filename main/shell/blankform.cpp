/*
 * Builds the grey, borderless tool window used as a backdrop; its palette fills the whole window,
 * and showBackdrop only maximises it.
 */
#include "blankform.h"

#include <QPalette>

namespace lexmain {

BlankForm::BlankForm(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool) {
  setObjectName(QStringLiteral("BlankForm"));
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(p);
  setAutoFillBackground(true);
}

void BlankForm::showBackdrop() { showMaximized(); }

}  // namespace lexmain
