#pragma once
// A program folder with books, user books and one logged-in user (tom.ile,
// the current folder), for the main window and the book dialog.
#include "shellfixture.h"

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

namespace lexmain::test {

class MainTest : public ShellTest {
 protected:
  void SetUp() override;
  // A book in bdclib/ of n numbered words ("1b0", "zjabc").
  void book(const std::string& id, int words);
  // <id>.tag in the user folder recording these degrees.
  void degrees(const std::string& id, const std::vector<int>& d);
  // <id>.pag in the user folder: one learned page per 7 words, and the trailing record.
  void learnedPages(const std::string& id, int pages);
  void userSetting(const QString& key, const QString& value);
  QString userSetting(const QString& key);
  QString user(const QString& rel) const { return homeFile(QStringLiteral("tom.ile/") + rel); }
  QString books(const QString& rel) const { return homeFile(QStringLiteral("bdclib/") + rel); }
  // Queues a handler for the next modal dialog.
  void onDialog(std::function<int(QDialog&)> handler);
  static void click(QDialog& d, const char* button);
};

}  // namespace lexmain::test
