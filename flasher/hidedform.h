#pragma once
// hidedForm: never shown; it owns the word window's popup menu and runs its
// commands (display toggles, position, dialogs, the list changes, help,
// hide and exit). In a run handed over by the main program the commands that
// would choose another book, range, degree range or order are refused.
#include <QMenu>
#include <QWidget>
#include <map>

namespace tidelex {

class BrowseForm;

// The font the font dialog starts from: the word font as it looks, that is
// the installed face that stands in for it (the default "宋体" is missing on
// most systems) and that face's own name of its style. Otherwise the dialog
// starts from another style (a plain or oblique one) and its OK changes the
// word font although the user changed nothing.
QFont fontDialogStart(const QFont& wordFont);

class HidedForm final : public QWidget {
  Q_OBJECT
 public:
  explicit HidedForm(BrowseForm& form);

  QMenu* menuMain = nullptr;
  // An item by its name ("muBook", "muSubpos2", ...); null when none.
  QAction* item(const QString& name) const;
  // Sets every check mark from the settings.
  void updateChecks();
  // The popup at a screen position; returns when it closes.
  void popup(const QPoint& at);
  // Runs an item's command as a click on it would.
  void run(const QString& name);

 private:
  QAction* add(QMenu* menu, const char* name, const QString& caption, void (HidedForm::*command)());
  void timerOff();
  void timerOn();
  // In a hand-over run: the refusal (timer off, message, timer on) and true.
  bool refusedInHandOver();
  void applyListChange(int change);

  void muStartup();
  void muBook();
  void muSelectNotebook();
  void muPrev();
  void muNext();
  void muPause();
  void muRangeGroup();
  void muRangeDate();
  void muDegree();
  void muPreview();
  void muFrame();
  void muColor();
  void muFont();
  void muSubpos0();
  void muSubpos1();
  void muSubpos2();
  void subpos(int i);
  void muTwoLine();
  void muPronbefore();
  void muSpeed();
  void muDegreeLoop();
  void muLoopInTurn();
  void muLoopRandom();
  void muDelay();
  void muUpcase();
  void muSound();
  void muDispDegree();
  void muProgress();
  void muTopmost();
  void muHelp();
  void muHide();
  void muExit();

  BrowseForm& m_form;
  std::map<QString, QAction*> m_items;
};

}  // namespace tidelex
