/*
 * Keeps one process-wide news store. vcInitQelAdv loads the non-blank lines of doc/news.txt.
 * vcIfNewMsgExist counts the trailing messages numbered above the last viewed number from
 * settings. vcEndQelAdv resets the store. Counting before initialising or after ending yields 0.
 */
#include "common/news.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QFileInfo>
#include <vector>

namespace ktcomm {
namespace {

constexpr std::uint64_t kMaxNewsBytes = 1 << 20;
const QString kApp = QStringLiteral("lexor2003");
const QString kSection = QStringLiteral("Alluser");
const QString kKey = QStringLiteral("MaxViewedMsg");

struct NewsStore {
  bool open = false;
  QString path;                      // empty when there is no file
  std::vector<std::string> messages;  // non-blank lines, in file order
};

// A function-local static, built on first use and shared by every call.
NewsStore& store() {
  static NewsStore s;
  return s;
}

bool blankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

QString newsFilePath() {
  return lexor::resolvePath(lexor::programFolder() + QStringLiteral("/doc/news.txt"));
}

int newsMessageNumber(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  long long n = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    n = n * 10 + (line[i] - '0');
    // Long digit runs are clamped instead of overflowing: "99999999999.x" gives 2147483647.
    if (n > 2147483647) return 2147483647;
  }
  return static_cast<int>(n);
}

int vcInitQelAdv() {
  NewsStore& s = store();
  // Resetting first drops an earlier load. The store counts as open even when the file is missing
  // or unreadable, and path then stays empty.
  s = NewsStore{};
  s.open = true;
  const QString path = newsFilePath();
  if (!QFileInfo(path).isFile()) return 1;
  lexor::ReadResult r = lexor::readFile(path, kMaxNewsBytes);
  if (!r) return 1;
  s.path = path;
  const std::string_view text(reinterpret_cast<const char*>(r.data.data()), r.data.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // A CR before the LF is dropped, so CR LF files give the same lines as LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!blankLine(line)) s.messages.emplace_back(line);
    at = end + 1;
  }
  return 1;
}

int vcIfNewMsgExist(std::string& file) {
  file.clear();
  const NewsStore& s = store();
  if (!s.open) return 0;
  if (!s.path.isEmpty()) file = lexor::toGbk(s.path);
  const int lastViewed =
      lexor::settings().get(kApp, kSection, kKey, QStringLiteral("0")).trimmed().toInt();
  int count = 0;
  for (auto it = s.messages.rbegin(); it != s.messages.rend(); ++it) {
    // Counting stops at the first message, from the end, that is not above lastViewed: numbers
    // 1,2,5,3 with lastViewed 2 give 2.
    if (newsMessageNumber(*it) <= lastViewed) break;
    ++count;
  }
  return count;
}

int vcSetMaxViewedMsg(int number) {
  return lexor::settings().set(kApp, kSection, kKey, QString::number(number)) ? 1 : 0;
}

void vcEndQelAdv() { store() = NewsStore{}; }

}  // namespace ktcomm
