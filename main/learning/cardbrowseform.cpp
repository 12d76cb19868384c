#include "cardbrowseform.h"

#include "main/shell/lexorglobals.h"

namespace lexmain {

CardBrowseForm::CardBrowseForm(QWidget* parent) : lexsel::CardBrowseForm(globals().BrowseCardBox, parent) {}

}  // namespace lexmain
