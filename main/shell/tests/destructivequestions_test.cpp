// Every question whose Yes (or OK) deletes, overwrites, replaces, empties or
// restores records answers No (Cancel) to Enter. The questions are found in the
// sources of the main program and the kit, so a new one cannot slip through.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace {

struct Question {
  QString file;
  QString text;     // the literals and named texts of the call
  QString buttons;  // the MsgButtons value
};

QString readSource(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Adjacent literals of a C++ expression, joined.
QString literals(const QString& code) {
  static const QRegularExpression lit(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
  QString out;
  for (auto it = lit.globalMatch(code); it.hasNext();) out += it.next().captured(1);
  return out;
}

std::vector<Question> questionsInSources() {
  QStringList files;
  for (const char* area : {"main", "suitekit"}) {
    QDirIterator it(QStringLiteral(LEXOR_SOURCE_DIR "/") + QLatin1String(area), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      if (!f.contains(QLatin1String("/tests/"))) files << f;
    }
  }
  // Named texts: kName[] = "..." "...";
  QHash<QString, QString> named;
  static const QRegularExpression constant(QStringLiteral("\\b(k\\w+)\\[\\]\\s*=\\s*((?:\\s*\"(?:[^\"\\\\]|\\\\.)*\")+)"));
  for (const QString& f : files)
    for (auto it = constant.globalMatch(readSource(f)); it.hasNext();) {
      const auto m = it.next();
      named.insert(m.captured(1), literals(m.captured(2)));
    }
  // A call is the code from the statement's start up to its button set.
  static const QRegularExpression buttons(QStringLiteral("MsgButtons::(\\w+)"));
  static const QRegularExpression name(QStringLiteral("\\bk\\w+"));
  std::vector<Question> out;
  for (const QString& f : files) {
    const QString code = readSource(f);
    for (auto it = buttons.globalMatch(code); it.hasNext();) {
      const auto m = it.next();
      qsizetype start = m.capturedStart();
      while (start > 0 && code[start - 1] != u';' && code[start - 1] != u'{' && code[start - 1] != u'}') --start;
      const QString call = code.mid(start, m.capturedStart() - start);
      QString text = literals(call);
      for (auto n = name.globalMatch(call); n.hasNext();) text += named.value(n.next().captured(0));
      out.push_back({f.mid(int(sizeof(LEXOR_SOURCE_DIR))), text, m.captured(1)});
    }
  }
  return out;
}

bool destroys(const QString& text) {
  for (const char* w : {"删除", "覆盖", "替换", "丢失", "倒空", "消失", "恢复"})
    if (text.contains(QString::fromUtf8(w))) return true;
  return false;
}

TEST(DestructiveQuestions, EnterAnswersNoWhereYesDestroys) {
  const QSet<QString> questionSets{"YesNo", "YesNoCancel", "OkCancel"};
  // Questions that name a loss but whose Yes keeps every record.
  const QStringList yesKeeps{QString::fromUtf8("是否将单词添加到该书后面？")};
  // The questions known to destroy: the audit must see each of them.
  struct Known {
    const char* file;
    const char* text;
  } known[] = {
      {"main/shell/vantorcommon.cpp", "要替换它吗"},
      {"main/shell/backupplan.cpp", "以前备份的学习记录。要用现在的学习记录全部替换吗"},
      {"main/shell/backupplan.cpp", "替换您现在的学习记录"},
      {"main/shell/backupplan.cpp", "同一单词的批注将被替换"},
      {"main/shell/selectbookrecords.cpp", "覆盖原有的那本书吗"},
      {"main/shell/selectbookrecords.cpp", "所有原有的陌生程度值都会消失"},
      {"main/notebooks/savetonoteform.cpp", "原有的单词都删除"},
      {"main/notebooks/notebookdialogs.cpp", "原有内容将丢失"},
      {"main/notebooks/rearrangeforms.cpp", "覆盖原有的这本书吗"},
      {"main/notebooks/rearrangeforms.cpp", "真的要覆盖书中原有的单词吗"},
      {"main/notebooks/filetonoteform.cpp", "原有的单词将全部丢失"},
      {"main/notebooks/newnoteform.cpp", "真的要删除这本笔记本中的所有单词"},
      {"main/notebooks/newnoteform.cpp", "立即开始恢复吗"},
      {"main/cards/cardform.cpp", "真的要倒空垃圾桶"},
      {"main/drills/recordopform.cpp", "录音文件已经存在，要替换它吗"},
      {"suitekit/cardbrowseform.cpp", "真的全部删除"},
  };
  const std::vector<Question> questions = questionsInSources();
  for (const Known& k : known) {
    const QString file = QString::fromUtf8(k.file);
    bool seen = false;
    for (const Question& q : questions)
      seen = seen || (q.file == file && q.text.contains(QString::fromUtf8(k.text)));
    EXPECT_TRUE(seen) << k.file << " " << k.text;
  }
  for (const Question& q : questions) {
    if (!destroys(q.text) || !questionSets.contains(q.buttons)) continue;
    bool keeps = false;
    for (const QString& y : yesKeeps) keeps = keeps || q.text.contains(y);
    EXPECT_TRUE(keeps) << q.file.toStdString() << ": \"" << q.text.toStdString() << "\" with " << q.buttons.toStdString()
                       << ": Enter would destroy";
  }
}

}  // namespace
