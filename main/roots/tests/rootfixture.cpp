/*
 * Sets up the root tests on top of the word-window fixture. It fixes the clock at kToday, marks
 * the current book as a root book with library type 4, and writes root libraries as raw records
 * into the user folder. It also opens and drops the root window under test through the fixture's
 * form member.
 */
#include "rootfixture.h"

#include "engine/roots_writer.h"
#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"

#include <QFile>
#include <QListWidget>

namespace lexmain::test {

void RootTest::SetUp() {
  WordWindowTest::SetUp();
  svc().clock->setDay(kToday);
  auto& g = globals();
  g.CurBookTitle = QStringLiteral("词根书");
  g.IsRootBook = 1;
  g.RootLibId = 4;
}

QString RootTest::rootLibPath() const {
  // The file name follows the current RootLibId, so switching to type 5 reads and writes a
  // different library.
  return prog->userFolder() + QLatin1Char('/') + QString::fromLatin1(corvex::rootLibName(globals().RootLibId));
}

void RootTest::makeRoots(const std::vector<RootSpec>& roots) {
  QByteArray bytes;
  // Records are written back to back in the given order. An empty list truncates the file to zero
  // bytes, which the empty-library case uses.
  for (const RootSpec& r : roots) {
    const auto rec = corvex::makeRootRecord(corvex::fixtures::gbk(r.text), corvex::fixtures::gbk(r.meaning), r.first,
                                            r.count, r.learnDate);
    bytes.append(reinterpret_cast<const char*>(rec.data()), static_cast<qsizetype>(rec.size()));
  }
  QFile f(rootLibPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray RootTest::fileBytes(const QString& path) const {
  QFile f(path);
  // A missing file reads as an empty array, so a removed file still compares.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

RootForm& RootTest::open(int mode) {
  globals().RootFormMode = mode;
  // FormLoadOk is reset first so that the flag reflects only this construction.
  globals().FormLoadOk = 0;
  form = std::make_unique<RootForm>();
  return *form;
}

void RootTest::drop() {
  // Marking the form saved means its close asks no save question, which keeps the message list
  // clean for the next case.
  if (form) form->Saved = 1;
  form.reset();
}

QStringList RootTest::rootEntries() const {
  QStringList out;
  // The list stays empty when no form is open.
  for (int i = 0; form && i < form->lsRoot->count(); ++i) out << form->lsRoot->item(i)->text();
  return out;
}

}  // namespace lexmain::test
