/*
 * Factories the drill windows use to build their fonts, hidden face labels, coloured painted boxes
 * and the link that rejects the dialog, each placed at a fixed geometry.
 */
#include "main/drills/drillwidgets.h"

#include "main/learning/pageformwidgets.h"
#include "main/shell/lexorglobals.h"

#include <QDialog>
#include <QLabel>

namespace lexmain {

QFont drillFont(const QString& family, double points, bool bold) {
  QFont f;
  // The named family comes first, with the default family as fallback.
  if (!family.isEmpty()) f.setFamilies({family, f.family()});
  f.setPointSizeF(points);
  if (bold) f.setBold(true);
  return f;
}

QLabel* faceLabel(QWidget* parent, const char* name, Face face, QRect r) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(r);
  l->setPixmap(facePicture(face));
  l->hide();
  return l;
}

PagePicture* drillBox(QWidget* parent, const QString& name, QRect r, const QFont& font, const QColor& back,
                      const QColor& text) {
  auto* p = new PagePicture(parent, name);
  p->setGeometry(r);
  p->setFont(font);
  QPalette pal = p->palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::WindowText, text);
  p->setPalette(pal);
  return p;
}

// Clicking rejects the dialog; the highlight goes on when the mouse enters and off when it leaves,
// and starts off.
PagePanel* returnLink(QDialog& drill, const QString& text, QRect r) {
  auto* link = new PagePanel(&drill, QStringLiteral("btReturn"));
  link->setText(text);
  link->setGeometry(r);
  LinkHighlightOff(*link);
  link->onClick = [&drill] { drill.reject(); };
  link->onHover = [link](bool in) {
    if (in) LinkHighlightOn(*link);
    else LinkHighlightOff(*link);
  };
  return link;
}

}  // namespace lexmain
