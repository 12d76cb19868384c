/*
 * Opens the base card list on the box held in BrowseCardBox.
 */
#include "cardbrowseform.h"

#include "main/shell/lexorglobals.h"

namespace lexmain {

CardBrowseForm::CardBrowseForm(QWidget* parent) : lexkit::CardBrowseForm(globals().BrowseCardBox, parent) {}

}  // namespace lexmain
