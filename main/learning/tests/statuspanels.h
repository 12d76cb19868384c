#pragma once
// Every status panel of a window shows its whole text: the panels whose text
// is wider than the panel's inside, that overlaps the panel before it or
// leaves the bar, as "panel n: text (needs w, has v, ...)".
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QStringList>
#include <QWidget>
#include <string>

namespace lexmain::test {

inline std::string cutStatusPanels(QWidget& window, QStatusBar& bar, const QStringList& texts) {
  const QList<QLabel*> panels = bar.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  for (int i = 0; i < panels.size() && i < texts.size(); ++i)
    if (!texts[i].isNull()) panels[i]->setText(texts[i]);
  window.show();
  QApplication::processEvents();
  QStringList cut;
  for (int i = 0; i < panels.size(); ++i) {
    const QLabel& p = *panels[i];
    const int need = p.fontMetrics().horizontalAdvance(p.text()) + 2 * p.margin() + p.indent();
    const int has = p.contentsRect().width();
    // Side by side, inside the bar.
    const bool inside = p.geometry().right() < bar.width() && (i == 0 || p.x() > panels[i - 1]->geometry().right());
    if (need > has || !inside)
      cut << QStringLiteral("panel %1: %2 (needs %3, has %4, right edge %5 of %6)")
                 .arg(i + 1)
                 .arg(p.text())
                 .arg(need)
                 .arg(has)
                 .arg(p.geometry().right())
                 .arg(bar.width());
  }
  return cut.join(QLatin1Char('\n')).toStdString();
}

}  // namespace lexmain::test
