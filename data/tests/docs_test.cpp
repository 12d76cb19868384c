// The help pages and tips name the program's controls as its windows show
// them. Convention of the pages: a button, menu, menu item or option is
// written in 「」 ("按「学习本书」确认"); other names (book titles, list and
// section names, states) in “”. A name in 「」 must be a caption of one of the
// programs' forms; a name in “” must be a text of the programs or a shipped
// book's title.
#include "data/lib/selection.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral(LEXOR_DATA_SOURCE "/..");

// The folders whose sources build the programs' windows.
const char* const kFormFolders[] = {"main", "flasher", "games", "testcentre", "upgrade", "gdsimport", "selector", "suitekit"};
// Further program texts (the book catalogue, the dictionary's section names).
const char* const kTextFolders[] = {"engine", "common"};

// A caption as the window shows it: no accelerator ("把书翻到...(&T)",
// "&R 开始跟读"), no trailing dots or colon.
QString shownCaption(QString s) {
  s.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  s.remove(u'&');
  s = s.trimmed();
  while (s.endsWith(QStringLiteral("...")) || s.endsWith(QStringLiteral("…"))) s.chop(s.endsWith(u'…') ? 1 : 3);
  if (s.endsWith(QStringLiteral("：")) || s.endsWith(u':')) s.chop(1);
  return s.trimmed();
}

struct Captions {
  QSet<QString> exact;
  QList<QRegularExpression> patterns;  // captions with a number filled in ("指定书本%1")

  void add(const QString& literal) {
    const QString c = shownCaption(literal);
    if (c.isEmpty()) return;
    static const QRegularExpression number(QStringLiteral("%\\d"));
    if (c.contains(number)) {
      QStringList parts = c.split(number);
      for (QString& p : parts) p = QRegularExpression::escape(p);
      patterns << QRegularExpression(QStringLiteral("^") + parts.join(QStringLiteral("\\d+")) + QStringLiteral("$"));
    }
    exact.insert(c);
  }
  bool has(const QString& name) const {
    if (exact.contains(name)) return true;
    for (const QRegularExpression& re : patterns)
      if (re.match(name).hasMatch()) return true;
    return false;
  }
};

// Every string literal of the non-test sources of the folders.
void collectLiterals(const char* const* folders, std::size_t n, Captions& out) {
  static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
  for (std::size_t k = 0; k < n; ++k) {
    QDirIterator it(kRoot + u'/' + QString::fromLatin1(folders[k]), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.contains(QStringLiteral("/tests/"))) continue;
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(f.readAll());
      for (auto m = literal.globalMatch(text); m.hasNext();) out.add(m.next().captured(1));
    }
  }
}

struct Quote {
  QString name;
  bool control;  // 「」
};

std::vector<Quote> quotesIn(const QString& text) {
  std::vector<Quote> out;
  static const QRegularExpression re(QStringLiteral("「([^」]*)」|“([^”]*)”"));
  for (auto m = re.globalMatch(text); m.hasNext();) {
    const QRegularExpressionMatch q = m.next();
    if (q.capturedLength(1) > 0) out.push_back({q.captured(1), true});
    else if (q.capturedLength(2) > 0) out.push_back({q.captured(2), false});  // "「」" names the marks themselves
  }
  return out;
}

// What the pages name besides the controls: every text of the programs and
// the titles of the shipped books.
struct Names {
  Captions forms, texts;
  Names() {
    collectLiterals(kFormFolders, std::size(kFormFolders), forms);
    collectLiterals(kFormFolders, std::size(kFormFolders), texts);
    collectLiterals(kTextFolders, std::size(kTextFolders), texts);
    for (const databuild::BookSpec& b : databuild::shippedBooks()) texts.add(QString::fromStdString(b.title));
  }
  // Empty when the quote names something that exists, else why not.
  QString fault(const Quote& q) const {
    if (q.control) return forms.has(q.name) ? QString() : QStringLiteral("no control is called 「%1」").arg(q.name);
    if (texts.has(q.name)) return {};
    return forms.has(q.name) ? QString() : QStringLiteral("the programs have no “%1”").arg(q.name);
  }
};

const Names& names() {
  static const Names n;
  return n;
}

// The faults, one a line (readable in a test's failure message).
std::vector<std::string> faultsOf(const QString& text) {
  std::vector<std::string> out;
  for (const Quote& q : quotesIn(text))
    if (const QString f = names().fault(q); !f.isEmpty()) out.push_back(f.toStdString());
  return out;
}

}  // namespace

TEST(HelpPages, EveryQuotedNameExistsInThePrograms) {
  const QDir docs(QStringLiteral(LEXOR_DATA_SOURCE "/text/doc"));
  const QStringList files = docs.entryList(QDir::Files);
  ASSERT_TRUE(files.contains(QStringLiteral("lexor2003help.htm")));
  int controls = 0;
  for (const QString& name : files) {
    QFile f(docs.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    for (const Quote& q : quotesIn(text)) controls += q.control;
    EXPECT_EQ(faultsOf(text), std::vector<std::string>()) << name.toStdString();
  }
  EXPECT_GT(controls, 20);  // the pages do name the controls they describe
}

TEST(HelpPages, NamesThatNoWindowShowsAreFound) {
  // Lines as an older help page had them: names of buttons no window has.
  const struct {
    const char* line;
    int faults;
  } cases[] = {
      {"在主画面上点击“选书”，按“学习本书”确认。", 1},
      {"按“相加”得到两本书的全部单词，按“相减”得到在书1中而不在书2中的单词。", 2},
      {"按“推荐”即可把它们全部选入右边的列表。", 1},
      {"拼写：逐个默写本页单词；用「回忆词义」遮住词义。", 1},
      {"「朗读到磁带」按设定的次数朗读单词。「测试中心」出多项选择题。", 2},
      {"按「把书翻到」「指定书本2」「书本1减书本2」「生成新书」，读“最新雅思词汇精选”。", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(faultsOf(QString::fromUtf8(c.line)).size(), c.faults) << c.line;
}
