/*
 * Builds a notebook of numbered words and makes it current in both the shared globals and the
 * engine. It also stores the pages to review, opens and drops the review form, and reads back a
 * tag file's degrees or a notebook's words through the engine. The tests call makeNotebook or
 * makeBook and reviewPages before open.
 */
#include "reviewfixture.h"

#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"

#include <QFile>

namespace lexmain::test {

void ReviewTest::SetUp() {
  WordWindowTest::SetUp();
  globals().CurBookTitle = QStringLiteral("测试书");
}

void ReviewTest::makeNotebook(int words, const std::vector<int>& degrees, const QString& id) {
  const std::string name = id.toStdString();
  positions = corvex::fixtures::makeBook(prog->userFolder(), name, corvex::fixtures::numberedWords(words));
  ASSERT_EQ(static_cast<int>(positions.size()), words);
  std::vector<int> d = degrees;
  // Missing degrees default to 0 and extra ones are dropped, so the degree file has one entry per
  // word.
  d.resize(static_cast<std::size_t>(words), 0);
  ASSERT_TRUE(prog->writeDegrees(name, d));
  auto& g = globals();
  g.ReviewNoteBookFlag = -1;
  g.CurBookFile = id;
  g.CurBookTitle = QStringLiteral("生词");
  // Takes the digits after the four-character prefix, so "note3" gives 3.
  g.CurNotebookIndex = id.mid(4).toInt();
  g.BookWordCount = words;
  corvex::vcSetReviewNoteBookFlag(-1);
  corvex::vcSetCurNoteBook(name);
}

void ReviewTest::reviewPages(std::vector<std::int32_t> pages) {
  auto& g = globals();
  g.ReviewPageCount = static_cast<int>(pages.size());
  g.ReviewPages = std::move(pages);
}


ReviewForm& ReviewTest::open() {
  globals().FormLoadOk = 0;
  form = std::make_unique<ReviewForm>();
  return *form;
}

void ReviewTest::drop() {
  if (form) form->Returning = 1;
  form.reset();
}

std::vector<int> ReviewTest::fileDegrees(const QString& id) const {
  QFile f(prog->userFolder() + QLatin1Char('/') + id + QStringLiteral(".tag"));
  std::vector<int> out;
  if (!f.open(QIODevice::ReadOnly)) return out;
  const QByteArray b = f.readAll();
  // Records start after a 400-byte header, four bytes per word. The degree comes from each
  // record's first byte, and a trailing partial record is skipped.
  for (int at = 400; at + 4 <= b.size(); at += 4) out.push_back(corvex::vcGetPriority(static_cast<unsigned char>(b[at])));
  return out;
}

QStringList ReviewTest::notebookWords(const QString& id) const {
  QStringList out;
  const std::string name = id.toStdString();
  // Notebook mode is switched on for the read and restored from the globals at the end.
  corvex::vcSetReviewNoteBookFlag(-1);
  if (corvex::vcOpenBookLib(name) < 0) return out;
  const int n = corvex::vcOpenBookIdxAndReturnNum(name);
  std::vector<std::int32_t> index(static_cast<std::size_t>(std::max(n, 0)));
  if (n > 0) corvex::vcReadBookIndex(index);
  corvex::vcCloseBookIdx();
  for (const std::int32_t pos : index) {
    std::string w;
    corvex::vcGetEnglishWordFromBook(pos, w);
    out << QString::fromLatin1(w.c_str());
  }
  corvex::vcCloseBookLib();
  corvex::vcSetReviewNoteBookFlag(globals().ReviewNoteBookFlag);
  return out;
}

}  // namespace lexmain::test
