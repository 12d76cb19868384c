/*
 * Runs the start-up news check and centres windows. CheckNews stores the library's count of new
 * messages and the message file name in the globals, then builds the news window, whose
 * constructor loads that file and sets MsgFileLoaded; the window is shown only when that load
 * found messages.
 */
#include "adv.h"

#include "advform.h"
#include "common/ktcomm.h"
#include "lexorglobals.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lexmain {

void CenterFormExact(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const QSize size = window.frameGeometry().size();
  // Adds half the spare width and height to the screen's origin; for example, a 1920-wide screen
  // and a 460-wide frame give x = 730.
  window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void CheckNews() {
  LexorGlobals& g = globals();
  if (ktcomm::vcInitQelAdv() != 0) {
    std::string file;
    g.NewMsgCount = ktcomm::vcIfNewMsgExist(file);
    if (g.NewMsgCount > 0) {
      // The name is cut to the length vcMystrlen reports before decoding from GBK.
      g.MsgFileName = lexor::fromGbk(file.substr(0, static_cast<std::size_t>(ktcomm::vcMystrlen(file))));
      AdvForm form;
      if (g.MsgFileLoaded == -1) lexor::dialogs().exec(form);
    }
  }
  // Runs whether or not the news session opened.
  ktcomm::vcEndQelAdv();
}

}  // namespace lexmain
