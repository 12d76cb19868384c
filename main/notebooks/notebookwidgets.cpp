/*
 * Shared builders for the notebook dialogs. They create fixed-size dialogs and named buttons, wire
 * OK and Cancel, wrap the message service for UTF-8 literals and show each engine report message
 * in its own box.
 */
#include "notebookwidgets.h"

#include "engine/vcapi/vc_notes.h"

#include <QDialog>
#include <QPushButton>

namespace lexmain::notebookui {

void fixedDialog(QDialog& d, const QString& name, const QString& caption, int w, int h) {
  d.setObjectName(name);
  d.setWindowTitle(caption);
  // Only the close button appears in the title bar; there is no minimize or maximize button.
  d.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  d.setFixedSize(w, h);
}

QPushButton* pushButton(QWidget* parent, const char* name, const char* caption, QRect at) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(at);
  return b;
}

void okCancel(QDialog& d, QPushButton* ok, QPushButton* cancel, std::function<void()> onOk) {
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &d, std::move(onOk));
  // The lambda holds d by reference. The connection's context is d, so the connection ends with
  // the dialog.
  QObject::connect(cancel, &QPushButton::clicked, &d, [&d] { d.reject(); });
}

lexor::MsgAnswer say(const QString& text, lexor::MsgButtons buttons, lexor::MsgIcon icon) {
  return lexor::messages().show(text, buttons, icon);
}

lexor::MsgAnswer say(const char* text, lexor::MsgButtons buttons, lexor::MsgIcon icon) {
  return say(QString::fromUtf8(text), buttons, icon);
}

void showReport(const corvex::VcReport& r) {
  // One box per message, each with an OK button, no icon and the message's own title.
  for (const auto& m : r.messages) lexor::messages().show(m.text, lexor::MsgButtons::Ok, lexor::MsgIcon::None, m.title);
}

}  // namespace lexmain::notebookui
