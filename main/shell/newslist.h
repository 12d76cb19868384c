#pragma once
// The news messages of the message file and the window's place among the new
// ones. Lines are numbered from 1; the new ones are the last lines.
#include <QString>
#include <QStringList>

namespace lexmain {

class NewsList {
 public:
  // Lines that hold only blanks are dropped. Returns true when there are new
  // messages to show; the first new line is then current.
  bool load(const QStringList& lines, int newCount);

  int total() const { return static_cast<int>(m_lines.size()); }
  int first() const { return m_first; }
  int last() const { return m_last; }
  int current() const { return m_current; }
  int newCount() const { return m_newCount; }
  // The message number of the line shown (of the last line before one is shown).
  int currentNumber() const { return m_currentNumber; }

  void next();      // stops at the last line
  void previous();  // stops at the first new line
  // Makes line `current` the one shown and takes its message number.
  void show();

  // "最新消息，共N条, 当前为第K条"
  QString header() const;
  // The current line's text (before the first "^") and link (after it; empty
  // when the line has none).
  QString text() const;
  QString link() const;
  bool hasLink() const;

 private:
  QStringList m_lines;
  int m_newCount = 0;
  int m_first = 0;
  int m_last = 0;
  int m_current = 0;
  int m_currentNumber = 0;
};

// The message number of a line: the whole number at its start, 0 when none.
int messageNumber(const QString& line);

}  // namespace lexmain
