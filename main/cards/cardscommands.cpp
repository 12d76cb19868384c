/*
 * Opens at most one card window at a time: a repeat call raises the open window, and the
 * LearnCards area command calls the same opener. The QPointer slot reads null again once the
 * window deletes itself on close.
 */
#include "main/cards/cardscommands.h"

#include "main/cards/cardform.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"

#include <QPointer>

namespace lexmain {

namespace {

QPointer<CardForm>& cardFormSlot() {
  static QPointer<CardForm> slot;
  return slot;
}

}  // namespace

CardForm* openCardWindow() {
  if (CardForm* open = cardFormSlot()) {
    open->raise();
    open->activateWindow();
    return open;
  }
  auto& g = globals();
  g.StudyMode = 3;
  g.FormLoadOk = 0;
  auto* form = new CardForm;
  // The constructor sets FormLoadOk to 1 on success; any other value discards the half-built
  // window.
  if (g.FormLoadOk != 1) {
    delete form;
    return nullptr;
  }
  form->setAttribute(Qt::WA_DeleteOnClose);
  cardFormSlot() = form;
  if (forms().main) forms().main->hide();
  form->show();
  return form;
}

void registerCardsCommands() {
  registerAreaCommand(QStringLiteral("LearnCards"), [] { openCardWindow(); });
}

}  // namespace lexmain
