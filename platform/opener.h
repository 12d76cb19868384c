#pragma once
// Opening web pages, help pages and print files with the desktop's program.
#include "services.h"

#include <QUrl>
#include <functional>

namespace lexor {

// The URL to open for a target: a URL with a scheme ("http://...",
// "mailto:...") is kept; anything else is a local path, with '\' separators,
// found regardless of letter case and made absolute from the current folder; a
// trailing "#anchor" (one without path separators) becomes the URL's fragment.
// Empty for an empty target.
QUrl openerUrl(const QString& target);

// The text shown when the desktop has no program for a target: it names the
// file (or address) so that the user can open it by hand.
QString cannotOpenMessage(const QString& target, const QUrl& url);

// Hands targets to the desktop's program for them. A target the desktop
// cannot open is reported: open() gives false and a message box says so.
class DesktopOpener final : public IOpener {
 public:
  using Launcher = std::function<bool(const QUrl&)>;
  DesktopOpener();  // QDesktopServices
  explicit DesktopOpener(Launcher launch) : m_launch(std::move(launch)) {}
  bool open(const QString& target) override;

 private:
  Launcher m_launch;
};

}  // namespace lexor
