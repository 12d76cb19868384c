#pragma once
// The news check at start-up.
class QWidget;

namespace lexmain {

// Asks the common library for news the user has not seen and shows them in
// the modal news window. Nothing about news is ever reported as an error.
void CheckNews();
// Centres a window on the screen (exact halves).
void CenterFormExact(QWidget& window);

}  // namespace lexmain
