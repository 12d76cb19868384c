#pragma once
// The card list of box BrowseCardBox (the main program's hand-over value).
#include "selector/cardbrowseform.h"

namespace lexmain {

class CardBrowseForm final : public lexsel::CardBrowseForm {
 public:
  explicit CardBrowseForm(QWidget* parent = nullptr);
};

}  // namespace lexmain
