/*
 * Maps the save question's answer to a close outcome. settleUnsavedWork turns that outcome into
 * saving, going or staying, and it saves when staying is not allowed.
 */
#include "closequestion.h"

#include "platform/services.h"

#include <QString>

namespace lexmain {

CloseAnswer askSaveOnClose() {
  switch (lexor::messages().show(QString::fromUtf8(kMsgSaveAll), lexor::MsgButtons::YesNoCancel,
                                 lexor::MsgIcon::Question)) {
    case lexor::MsgAnswer::Yes: return CloseAnswer::Save;
    case lexor::MsgAnswer::No: return CloseAnswer::Discard;
    // Any answer other than Yes or No, Cancel included, counts as Stay.
    default: return CloseAnswer::Stay;
  }
}

bool settleUnsavedWork(bool mayStay, const std::function<void()>& save) {
  switch (askSaveOnClose()) {
    case CloseAnswer::Save: save(); return true;
    case CloseAnswer::Discard: return true;
    case CloseAnswer::Stay:
      if (mayStay) return false;
      save();
      return true;
  }
  return true;
}

}  // namespace lexmain
