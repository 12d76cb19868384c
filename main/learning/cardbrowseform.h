#pragma once
// The card list of box BrowseCardBox (the main program's hand-over value).
#include "suitekit/cardbrowseform.h"

namespace lexmain {

class CardBrowseForm final : public lexkit::CardBrowseForm {
 public:
  explicit CardBrowseForm(QWidget* parent = nullptr);
};

}  // namespace lexmain
