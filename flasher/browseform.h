#pragma once
// BrowseForm ("随风词窗口"): the word window, docked as a bar at the top or
// bottom edge of the screen or floating where the user drags it. It shows the
// word, its pronunciation and explanation drawn by the engine, runs the
// display cycle on two timers, and answers the hot keys and the mouse.
#include "flasher/cycle.h"
#include "platform/desktop.h"

#include <QFrame>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace tidelex {

// Where a floating window of this size goes: at the learner's place (the
// place the learner last dragged it to), moved as little as needed to lie
// wholly in the work area; a window larger than the area keeps its left
// (top) edge on the area's.
QPoint floatingPlace(QPoint learnerPlace, QSize window, const lexor::WorkArea& area);

class BrowseForm;
class HidedForm;

// The drawing surface.
class BrowsePicture final : public QFrame {
 public:
  explicit BrowsePicture(BrowseForm& form);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  BrowseForm& m_form;
};

class BrowseForm final : public QWidget, public ICycleView {
  Q_OBJECT
 public:
  explicit BrowseForm(QWidget* parent = nullptr);
  ~BrowseForm() override;

  // The load sequence. False when the book data cannot be read: the program
  // ends at once (the message has been shown).
  bool load();
  // The window's part of the exit: stops the cycle, gives the work area
  // back, lets the hot keys go and stores the floating position.
  void unloadWindow();
  // The window ends without the unload sequence (nothing is saved).
  void markUnloaded() { m_unloaded = true; }

  // ---- controls ----
  BrowsePicture* piBrowse = nullptr;
  QLabel* lbDegree = nullptr;
  QLabel* lbWordProgress = nullptr;
  QLabel* lbWholeProgress = nullptr;
  QTimer TimerBrowse;
  QTimer TimerWait;
  HidedForm* hided = nullptr;  // the popup menu's owner (set by the start procedure)

  FlashCycle& cycle() { return m_cycle; }
  int ContentWidth = 0, ContentHeight = 0;
  int ExplainX = 0, ExplainY = 0;
  lexor::WorkArea WorkAreaSaved;
  lexor::WorkArea WorkAreaNew;
  QStringList heldKeys;  // hot keys another program holds

  // ---- window methods ----
  void GetOriginalWorkArea();
  void SetWorkAreaToOriginal();
  void AlignToTop();
  void AlignToBottom();
  void HandleFormPosition();
  void SetFormTopmost(int flag);
  void PopupSystemMenu();
  int PlayWordSound(const QString& word);
  // Applies the colour pair to the picture and labels.
  void applyColours();
  // Applies the word font of the settings to the picture.
  void applyFont();
  void applyFrame(bool on);
  void showProgressLabels(bool on);
  // The position in use: floating whenever the desktop cannot dock.
  int effectivePosition() const;
  // Draws (or only measures) the picture's content.
  void paintContent(QPainter& p, bool draw);
  // Places the two progress labels in the picture's corners.
  void placeProgressLabels();
  // Resizes a floating window to its content, no larger than the work area,
  // and places it at the learner's place (floatingPlace), unless a drag is on.
  void fitFloating();
  // The learner's place: where the learner last dragged the floating window
  // (DefaultFormx, DefaultFormy), in pixels.
  QPoint learnerPlace() const;
  // Puts a new word up at once (after a rebuild): words mode and a repaint.
  void showWordsNow();

  // ---- ICycleView ----
  void startWordTimer(int intervalMs) override;
  void stopWordTimer() override;
  void startWaitTimer() override;
  void stopWaitTimer() override;
  bool minimised() const override;
  void setWordProgress(const QString& text) override;
  void setWholeProgress(const QString& text) override;
  void setDegreeText(const QString& text) override;
  void setRangeTip(const QString& text) override;
  void drawDelayedExplanation() override;
  void showNewWord() override;

  // A hot key from the desktop, as the engine's hook logic sees it.
  void hotKey(const lexor::HotKeyEvent& e);
  // Mouse handling of the picture.
  void pictureMousePress(QMouseEvent* e);
  void pictureMouseMove(QMouseEvent* e);
  void pictureMouseRelease(QMouseEvent* e);
  void pictureDoubleClick();

 signals:
  void unloaded();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void dockTo(lexor::DockEdge edge);
  void setDockType(bool dock);
  std::uintptr_t handle();

  FlashCycle m_cycle;
  bool m_explainDue = false;  // the delayed explanation has come
  bool m_isDock = false;
  bool m_dragging = false;
  QObject* m_ownWindows = nullptr;  // keeps the flasher's other windows above the bar
  bool m_unloaded = false;
  int m_progressWidth = 25;
};

}  // namespace tidelex
