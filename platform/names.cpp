/*
 * Checks names the user types against length, dot-name, forbidden-character and GBK rules,
 * returning a NameCheck whose error is the message shown; validateFileName and validateBookTitle
 * build on validateName, and sanitizeRecordText blanks record separators in GBK text.
 */
#include "names.h"

#include "codepage.h"

namespace lexor {

NameCheck validateName(const QString& raw) {
  NameCheck r;
  const QString name = raw.trimmed();
  if (name.isEmpty()) {
    r.error = QStringLiteral("名称不能为空。");
    return r;
  }
  // size() counts UTF-16 units, so a character outside the Basic Multilingual Plane counts twice
  // toward the 25.
  if (name.size() > 25) {
    r.error = QStringLiteral("名称太长，最多25个字符。");
    return r;
  }
  if (name == QLatin1String(".") || name == QLatin1String("..")) {
    r.error = QStringLiteral("名称不能是“.”或“..”。");
    return r;
  }
  static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
  for (QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c)) {
      r.error = QStringLiteral("名称中不能含有 / \\ : * ? \" < > | 或控制字符。");
      return r;
    }
  }
  int unmapped = 0;
  // Only the count of characters with no GBK mapping matters here; the encoded bytes are
  // discarded.
  toGbk(name, &unmapped);
  if (unmapped > 0) {
    r.error = QStringLiteral("名称中含有不能保存的字符。");
    return r;
  }
  r.ok = true;
  r.name = name;
  return r;
}

NameCheck validateFileName(const QString& raw) {
  const QString name = raw.trimmed();
  // A path ("../x", "a/b.rtf") is refused for its separator, not for a part of it.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return validateName(name);
  const int dot = int(name.lastIndexOf(QLatin1Char('.')));
  // dot > 0 keeps a name with a leading dot, such as ".rc", whole; "report.rtf" checks "report"
  // and then "rtf".
  NameCheck r = validateName(dot > 0 ? name.left(dot) : name);
  if (!r.ok) return r;
  // The extension may not bring in what the name itself could not.
  if (dot > 0 && dot + 1 < name.size()) {
    const NameCheck ext = validateName(name.mid(dot + 1));
    if (!ext.ok) return ext;
  }
  r.name = name;
  return r;
}

bool hasReservedExtension(const QString& name) {
  static const char* const kOwn[] = {".lib", ".tag", ".pag", ".day", ".tes", ".idx", ".sea", ".mdb",
                                     ".dat", ".tmp", ".bbt", ".apy", ".ini", ".wav", ".mp3"};
  for (const char* ext : kOwn)
    if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) return true;
  return false;
}

NameCheck validateBookTitle(const QString& raw) {
  NameCheck r = validateName(raw);
  if (r.ok && hasReservedExtension(r.name)) {
    r.ok = false;
    r.name.clear();
    r.error = QStringLiteral("书名不能以“.lib”“.tag”“.pag”“.tes”等本软件文件的扩展名结尾。");
  }
  return r;
}

std::string sanitizeRecordText(std::string_view gbk) {
  std::string out(gbk);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // In GBK a trail byte can equal '[', ']' or '~', so both bytes of a double-byte character are
    // skipped together and never blanked.
    if (gbkCharLength(out, i) == 2) {
      ++i;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(out[i]);
    switch (b) {
      case '$': case '[': case ']': case '~': case '*': case '\r': case '\n':
        out[i] = ' ';
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace lexor
