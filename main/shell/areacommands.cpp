#include "areacommands.h"

#include "startprogram.h"

#include <map>

namespace lexmain {
namespace {
std::map<QString, std::function<void()>>& table() {
  static std::map<QString, std::function<void()>> t;
  return t;
}
}  // namespace

void registerAreaCommand(const QString& key, std::function<void()> open) { table()[key] = std::move(open); }

bool hasAreaCommand(const QString& key) { return table().count(key) != 0; }

bool runAreaCommand(const QString& key) {
  auto it = table().find(key);
  if (it == table().end() || !it->second) return false;
  // Copy: the opener may register or clear commands while it runs.
  auto open = it->second;
  waitForProgramFonts();
  open();
  return true;
}

void clearAreaCommands() { table().clear(); }

}  // namespace lexmain
