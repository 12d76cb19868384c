#include "newslist.h"

#include <algorithm>

namespace lexmain {

int messageNumber(const QString& line) {
  const QString t = line.trimmed();
  qsizetype end = 0;
  while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128) ++end;
  bool ok = false;
  const int n = t.left(end).toInt(&ok);
  return ok ? n : 0;
}

bool NewsList::load(const QStringList& lines, int newCount) {
  m_lines.clear();
  for (const QString& l : lines)
    if (!l.trimmed().isEmpty()) m_lines << l;
  m_currentNumber = m_lines.isEmpty() ? 0 : messageNumber(m_lines.last());
  m_newCount = newCount;
  if (newCount <= 0 || m_lines.isEmpty()) return false;
  // The library may count more new messages than the file has lines: the
  // window then starts at the first line, never before it.
  m_first = std::max(1, total() - newCount + 1);
  m_last = total();
  m_current = m_first - 1;
  next();
  return true;
}

void NewsList::next() {
  if (m_current < m_last) ++m_current;
  show();
}

void NewsList::previous() {
  if (m_current > m_first) --m_current;
  show();
}

void NewsList::show() {
  if (m_current < 1 || m_current > total()) return;
  m_currentNumber = messageNumber(m_lines[m_current - 1]);
}

QString NewsList::header() const {
  // Built from its pieces: shown on every step, and arg() with a number asks the locale each time.
  QString h;
  h.reserve(40);
  h.append(u"最新消息，共").append(QString::number(m_last - m_first + 1));
  h.append(u"条, 当前为第").append(QString::number(m_current - m_first + 1)).append(u"条");
  return h;
}

QString NewsList::text() const {
  if (m_current < 1 || m_current > total()) return QString();
  const QString& line = m_lines[m_current - 1];
  const qsizetype caret = line.indexOf(QLatin1Char('^'));
  return caret < 0 ? line : line.left(caret);
}

bool NewsList::hasLink() const {
  return m_current >= 1 && m_current <= total() && m_lines[m_current - 1].contains(QLatin1Char('^'));
}

QString NewsList::link() const {
  if (!hasLink()) return QString();
  const QString& line = m_lines[m_current - 1];
  return line.mid(line.indexOf(QLatin1Char('^')) + 1);
}

}  // namespace lexmain
