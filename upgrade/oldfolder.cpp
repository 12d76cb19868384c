/*
 * Reads an old installation folder through the raw bytes of its entries and builds the warning
 * about what was left behind. Entry names decode as UTF-8 or, failing that, as GBK. oldUserFolders
 * lists the decoded names ending in .ile that are real folders. OldUserFolder maps one such shown
 * name back to its raw entry and to a path this process can open. UpgradeReport collects one line
 * per file left behind, each line only once, for the single warning.
 */
#include "oldfolder.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "upgradeplan.h"

#include <QFile>
#include <QStringDecoder>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace uplift {

namespace {

// Gives the text that follows the file name in a report line. A value outside the listed cases
// gets an empty text.
QString causeText(lexor::Refusal why) {
  switch (why) {
    case lexor::Refusal::BadName: return QStringLiteral("名字里有路径符号或控制字符，没有读取");
    case lexor::Refusal::Link: return QStringLiteral("是指向别处的链接，没有读取");
    case lexor::Refusal::NotRegularFile: return QStringLiteral("不是普通文件，没有读取");
    case lexor::Refusal::TooLarge: return QStringLiteral("文件太大，不是学习记录");
    case lexor::Refusal::Damaged: return QStringLiteral("已经损坏，读不出来");
    case lexor::Refusal::CannotRead: return QStringLiteral("读不出来");
    case lexor::Refusal::CannotWrite: return QStringLiteral("没能写入（可能是磁盘已满或没有写入权限）");
  }
  return {};
}

// The raw name of the entry of folder shown as `entry` (letter case
// ignored, an exact spelling first); empty when none is.
QByteArray rawEntry(const QString& folder, const QString& entry) {
  // An exact match wins over anyCase. anyCase keeps the first case-insensitive match in listing
  // order, so of two folders that differ only in case, the earlier one is taken when neither is
  // spelt exactly.
  QByteArray exact, anyCase;
  lexor::forEachEntry(QFile::encodeName(folder).constData(), [&](const char* e, unsigned char, int) {
    const QByteArray raw(e);
    const QString name = decodeEntryName(raw);
    if (name == entry) exact = raw;
    else if (anyCase.isEmpty() && name.compare(entry, Qt::CaseInsensitive) == 0) anyCase = raw;
  });
  return exact.isEmpty() ? anyCase : exact;
}

}  // namespace

QString decodeEntryName(const QByteArray& raw) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString s = utf8.decode(raw);
  // hasError is checked after the whole name is decoded. Any invalid sequence sends all the raw
  // bytes to the GBK decoder instead.
  if (!utf8.hasError()) return s;
  return lexor::fromGbk(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
}

QStringList oldUserFolders(const QString& folder) {
  QStringList users;
  const QByteArray base = QFile::encodeName(folder);
  lexor::forEachEntry(base.constData(), [&](const char* e, unsigned char, int) {
    const QByteArray raw(e);
    const QString name = decodeEntryName(raw);
    // The size check keeps a bare ".ile" out, so at least one character must come before the
    // suffix, as in tom.ile.
    if (name.size() <= 4 || !name.endsWith(QStringLiteral(".ile"), Qt::CaseInsensitive)) return;
    // A name that would have to be re-parsed as a path is never followed.
    if (lexor::componentProblem(name) != lexor::NameProblem::None) return;
    struct stat st {};
    // lstat does not follow links, so a link to a folder is not listed. The path is built from the
    // raw bytes, not from the decoded name.
    if (::lstat((base + '/' + raw).constData(), &st) == 0 && S_ISDIR(st.st_mode)) users << name;
  });
  users.sort();
  return users;
}

OldUserFolder::OldUserFolder(const QString& oldFolder, const QString& entry) {
  // A shown name with a path separator or a control character is refused before the folder is
  // searched. m_path then stays empty and found() is false.
  if (lexor::componentProblem(entry) != lexor::NameProblem::None) return;
  const QByteArray raw = rawEntry(oldFolder, entry);
  if (raw.isEmpty()) return;
  const QByteArray path = QFile::encodeName(oldFolder) + '/' + raw;
  struct stat st {};
  // The folder itself, not a link to somewhere else.
  if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  // When the raw bytes survive a decode and re-encode with the local file-name encoding, a plain
  // path can name the folder. Otherwise the folder is opened and reached through /proc/self/fd.
  if (QFile::encodeName(QFile::decodeName(raw)) == raw) {
    m_path = oldFolder + QLatin1Char('/') + QFile::decodeName(raw);
    return;
  }
  // O_NOFOLLOW and O_DIRECTORY make the open fail if the entry is a link or not a folder. The
  // descriptor stays open until the destructor, so the /proc path works for the object's lifetime.
  m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (m_fd >= 0) m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

OldUserFolder::~OldUserFolder() {
  if (m_fd >= 0) ::close(m_fd);
}

QString shownFileName(const QString& name) {
  QString out;
  for (const QChar c : name) {
    // C0 controls, DEL and C1 controls are spelt as \x and two hex digits. For example, a tab
    // becomes \x09.
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0))
      out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

void UpgradeReport::refuse(const QString& name, lexor::Refusal why) {
  const QString line = QStringLiteral("%1：%2").arg(shownFileName(name), causeText(why));
  // A line is kept only once, so a file refused twice for the same cause is named once.
  if (!m_lines.contains(line)) m_lines << line;
}

void UpgradeReport::datesLost(const QString& dayFile) {
  const QString line = QStringLiteral("%1：学习日期没有升级").arg(shownFileName(dayFile));
  if (!m_lines.contains(line)) m_lines << line;
  // The flag is set even when the same line was already present.
  m_lostDates = true;
}

void UpgradeReport::add(const lexor::RefusedFiles& files) {
  for (const lexor::RefusedFile& f : files) refuse(f.name, f.why);
}

QString UpgradeReport::warning() const {
  if (m_lines.isEmpty()) return {};
  return QStringLiteral("有些文件没有升级：\n") + m_lines.join(QLatin1Char('\n'));
}

}  // namespace uplift
