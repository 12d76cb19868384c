#pragma once
// Opening web pages, help pages and print files with the desktop's program.
#include "services.h"

#include <QUrl>

namespace lexor {

// The URL to open for a target: a URL with a scheme ("http://...",
// "mailto:...") is kept; anything else is a local path, with '\' separators,
// found regardless of letter case and made absolute from the current folder; a
// trailing "#anchor" (one without path separators) becomes the URL's fragment.
// Empty for an empty target.
QUrl openerUrl(const QString& target);

class DesktopOpener final : public IOpener {
 public:
  bool open(const QString& target) override;
};

}  // namespace lexor
