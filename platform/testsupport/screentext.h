#pragma once
// What a learner could read on screen: the text of every visible widget
// (labels, buttons, boxes, lists) and every string painted by QPainter (the
// engine draws rows, words and meanings that way). Tests of the practice
// modes use it to check that no window shows an answer before it is asked.
#include <QString>
#include <QStringList>

class QWidget;

namespace lexor::test {

// The strings painted when the widget and its visible children are drawn,
// in drawing order, and last all of them joined (a word drawn letter by
// letter). The widget need not be shown on a real screen.
QStringList paintedText(QWidget& widget);
// The text properties of the widget and its visible descendants.
QStringList widgetText(QWidget& widget);
// Both, for every visible top-level window.
QStringList screenText();
// The first entry of `texts` that contains `needle`, empty when none.
QString firstHolding(const QStringList& texts, const QString& needle);

}  // namespace lexor::test
