#pragma once
// Gives a page-learning window its toolbar commands (through
// PageToolbarHost), the page-number search of its menu and the word-detail
// panel with the user's notes. The window calls it once, before it loads
// the book, so the panel sees the first word.
namespace lexmain {

class PageForm;
class WordDetailPanel;

void attachPageLearningTools(PageForm& form);
// The panel attached to the window (null before).
WordDetailPanel* pageDetailPanel(const PageForm& form);

}  // namespace lexmain
