/*
 * Sets up the shared fixture for the main-window and book-dialog tests. SetUp adds a program
 * folder and a tom.ile user folder to the shell fixture, makes that folder current and points the
 * globals at both. The helpers then write books into bdclib and degree and page records through
 * the engine writers. They also keep settings under the lexor2003 section for tom.ile and queue
 * handlers for modal dialogs. Each helper records a fatal failure when its arrangement cannot be
 * made.
 */
#include "mainfixture.h"

#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base_pages.h"
#include "engine/vcapi/vc_base_tags.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"
#include "platform/services.h"

namespace lexmain::test {

void MainTest::SetUp() {
  ShellTest::SetUp();
  makeProgramFolder();
  QDir(home()).mkpath(QStringLiteral("tom.ile"));
  // Later checks compare QDir::currentPath with this folder, so a failed change ends SetUp here.
  ASSERT_TRUE(QDir::setCurrent(homeFile(QStringLiteral("tom.ile"))));
  LexorGlobals& g = globals();
  g.AppPath = home();
  g.UserDir = QStringLiteral("tom.ile");
}

void MainTest::book(const std::string& id, int words) {
  // An empty result from makeBook counts as failure.
  ASSERT_FALSE(corvex::fixtures::makeBook(homeFile(QStringLiteral("bdclib")), id,
                                          corvex::fixtures::numberedWords(words))
                   .empty());
}

void MainTest::degrees(const std::string& id, const std::vector<int>& d) {
  // Header longs, zeroed, come first, then one long per degree; d = {0,0,0} gives kTagHeaderLongs
  // + 3 entries and a word count of 3.
  std::vector<std::int32_t> tags(static_cast<std::size_t>(corvex::kTagHeaderLongs) + d.size(), 0);
  for (std::size_t k = 0; k < d.size(); ++k) corvex::vcSetPriority(tags[corvex::kTagHeaderLongs + k], d[k]);
  ASSERT_EQ(corvex::vcWriteWordTagFile(id, tags, static_cast<int>(d.size())), 0);
}

void MainTest::learnedPages(const std::string& id, int pages) {
  // One record more than pages: the loop fills only the first pages, and the last stays
  // default-constructed.
  std::vector<corvex::PageTag> records(static_cast<std::size_t>(pages) + 1);
  for (int i = 0; i < pages; ++i) {
    records[static_cast<std::size_t>(i)].state = 2;
    records[static_cast<std::size_t>(i)].learnDay = 37000;
  }
  ASSERT_EQ(corvex::vcWritePageTagFile(id, records), 0);
}

void MainTest::userSetting(const QString& key, const QString& value) {
  setSetting(QStringLiteral("lexor2003"), QStringLiteral("tom.ile"), key, value);
}

QString MainTest::userSetting(const QString& key) {
  return setting(QStringLiteral("lexor2003"), QStringLiteral("tom.ile"), key);
}

void MainTest::onDialog(std::function<int(QDialog&)> handler) {
  // Handlers are queued at the back, so modal dialogs meet them in the order the test queued them.
  svc->dialogs->dialogHandlers.push_back(std::move(handler));
}

void MainTest::click(QDialog& d, const char* button) {
  auto* b = d.findChild<QPushButton*>(QString::fromLatin1(button));
  // The button name goes into the failure message, and no click happens when it is missing.
  ASSERT_NE(b, nullptr) << button;
  b->click();
}

}  // namespace lexmain::test
