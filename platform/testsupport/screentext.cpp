/*
 * Collects the text a window shows in two ways: it reads the text properties of visible widgets,
 * and it renders each widget into a paint device whose engine only records strings. screenText
 * runs both over every visible top-level window, and firstHolding then searches the result.
 */
#include "platform/testsupport/screentext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace lexor::test {
namespace {

// A paint engine that keeps the text of every text item and draws nothing.
class TextEngine final : public QPaintEngine {
 public:
  // Claiming every feature stops QPainter from emulating operations it would otherwise split into
  // other calls.
  TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  // Every text item QPainter draws arrives here and is stored in drawing order; all other drawing
  // is dropped.
  void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  // User marks the engine as custom, so Qt applies no special handling meant for a built-in engine
  // type.
  Type type() const override { return QPaintEngine::User; }
  QStringList texts;
};

class TextDevice final : public QPaintDevice {
 public:
  explicit TextDevice(QSize size) : m_size(size) {}
  // The engine is mutable because paintEngine() is const yet must return a writable engine.
  QPaintEngine* paintEngine() const override { return &m_engine; }
  QStringList texts() const { return m_engine.texts; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return m_size.width();
      case PdmHeight: return m_size.height();
      // Millimetres follow from 96 dpi, since 254/960 equals 25.4/96: 1024 px gives 1024*254/960,
      // which is 270 in integer arithmetic.
      case PdmWidthMM: return m_size.width() * 254 / 960;
      case PdmHeightMM: return m_size.height() * 254 / 960;
      case PdmNumColors: return 0x7fffffff;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      // Reports the scale Qt expects for a device pixel ratio of 1.
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  QSize m_size;
  mutable TextEngine m_engine;
};

}  // namespace

QStringList paintedText(QWidget& widget) {
  // The device is at least 1×1 so that an unsized widget still renders.
  TextDevice device(widget.size().expandedTo(QSize(1, 1)));
  // Rendering uses DrawChildren alone, without the background flag, so children paint and no
  // window background is drawn.
  widget.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  QStringList out;
  for (const QString& t : device.texts())
    if (!t.trimmed().isEmpty()) out << t;
  // Text drawn a letter or a run at a time (a comparison, a coloured word)
  // is read as a whole.
  if (out.size() > 1) out << device.texts().join(QString());
  return out;
}

QStringList widgetText(QWidget& widget) {
  QStringList out;
  QList<QWidget*> all = widget.findChildren<QWidget*>();
  all.prepend(&widget);
  for (QWidget* w : all) {
    // Visibility is judged relative to widget, so a hidden window's visible children still count;
    // widget itself is always read.
    if (!w->isVisibleTo(&widget) && w != &widget) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->text();
    else if (auto* t = qobject_cast<QTextEdit*>(w)) out << t->toPlainText();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) out << p->toPlainText();
    else if (auto* c = qobject_cast<QComboBox*>(w)) out << c->currentText();
    else if (auto* list = qobject_cast<QListWidget*>(w))
      for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  }
  // Widgets with no text add empty strings, which are dropped here.
  out.removeAll(QString());
  return out;
}

QStringList screenText() {
  QStringList out;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    out << widgetText(*top) << paintedText(*top);
  }
  return out;
}

QString firstHolding(const QStringList& texts, const QString& needle) {
  for (const QString& t : texts)
    if (t.contains(needle)) return t;
  return {};
}

}  // namespace lexor::test
