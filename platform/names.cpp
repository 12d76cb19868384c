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
  toGbk(name, &unmapped);
  if (unmapped > 0) {
    r.error = QStringLiteral("名称中含有不能保存的字符。");
    return r;
  }
  r.ok = true;
  r.name = name;
  return r;
}

std::string sanitizeRecordText(std::string_view gbk) {
  std::string out(gbk);
  for (std::size_t i = 0; i < out.size(); ++i) {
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
