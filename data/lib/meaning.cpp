#include "data/lib/meaning.h"

#include "platform/codepage.h"
#include "platform/names.h"

#include <QRegularExpression>

namespace databuild {

namespace {

// A part-of-speech label at the start of a line: "n.", "vt.", "adj.", "a.".
const QRegularExpression& posPattern() {
  static const QRegularExpression re(QStringLiteral("^((?:[a-z]{1,5}\\.)(?:\\s*&\\s*[a-z]{1,5}\\.)?)\\s*"));
  return re;
}

const QRegularExpression& fieldLabel() {
  static const QRegularExpression re(QStringLiteral("^\\s*\\[[^\\]]{1,8}\\]\\s*"));
  return re;
}

QStringList splitItems(const QString& text) {
  // The source separates meanings by ", ", "，", "；" or ";"; commas inside
  // parentheses belong to one meaning.
  QStringList items;
  QString cur;
  int depth = 0;
  for (int i = 0; i < text.size(); ++i) {
    QChar c = text.at(i);
    if (c == u'(' || c == u'（') ++depth;
    if ((c == u')' || c == u'）') && depth > 0) --depth;
    bool sep = depth == 0 && (c == u'，' || c == u'；' || c == u';' || (c == u',' && (i + 1 >= text.size() || text.at(i + 1) == u' ')));
    if (sep) {
      if (!cur.trimmed().isEmpty()) items << cur.trimmed();
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.trimmed().isEmpty()) items << cur.trimmed();
  return items;
}

// Brackets would end the word or the phonetics of a record; the other
// separators are blanked by the record sanitiser.
QString recordSafe(QString s) {
  s.replace(u'[', u'(').replace(u']', u')').replace(u'{', u'(').replace(u'}', u')');
  return s;
}

}  // namespace

std::string gbk(const QString& text, TextStats& stats) { return lexor::toGbk(text, &stats.unmapped); }

std::vector<SenseLine> parseTranslation(std::string_view utf8) {
  std::vector<SenseLine> lines, fieldLines;
  const QStringList raw = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).split(u'\n');
  for (QString line : raw) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    bool field = false;
    auto fm = fieldLabel().match(line);
    if (fm.hasMatch()) {
      field = true;
      line = line.mid(fm.capturedLength()).trimmed();
    }
    SenseLine s;
    auto pm = posPattern().match(line);
    if (pm.hasMatch()) {
      s.pos = pm.captured(1).remove(u' ');
      line = line.mid(pm.capturedLength());
    }
    s.items = splitItems(line);
    if (s.items.isEmpty()) continue;
    (field ? fieldLines : lines).push_back(std::move(s));
  }
  return lines.empty() ? fieldLines : lines;
}

std::string bookMeaning(std::string_view translationUtf8, std::size_t maxBytes, TextStats& stats) {
  const std::vector<SenseLine> lines = parseTranslation(translationUtf8);
  std::vector<std::vector<std::string>> items(lines.size());
  std::vector<std::string> pos(lines.size());
  std::size_t total = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    int unmapped = 0;
    pos[l] = lexor::toGbk(recordSafe(lines[l].pos), &unmapped);
    for (const QString& it : lines[l].items) {
      items[l].push_back(lexor::sanitizeRecordText(lexor::toGbk(recordSafe(it), &unmapped)));
      total += items[l].back().size();
    }
    stats.unmapped += unmapped;
  }
  // Round-robin: the k-th meaning of each part of speech before the (k+1)-th.
  std::vector<std::size_t> taken(lines.size(), 0);
  auto render = [&]() {
    std::string out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      if (taken[l] == 0) continue;
      if (!out.empty()) out += "\xA3\xBB";  // ；
      if (!pos[l].empty()) out += pos[l] + " ";
      for (std::size_t k = 0; k < taken[l]; ++k) {
        if (k) out += "\xA3\xAC";  // ，
        out += items[l][k];
      }
    }
    return out;
  };
  std::string best;
  bool progress = true, cut = false;
  for (std::size_t round = 0; progress; ++round) {
    progress = false;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      if (taken[l] != round || round >= items[l].size()) continue;
      ++taken[l];
      std::string r = render();
      if (r.size() <= maxBytes) {
        best = std::move(r);
        progress = true;
      } else {
        --taken[l];
        cut = true;
      }
    }
  }
  if (best.empty() && !lines.empty()) {
    // Even the first meaning does not fit: cut it at a character boundary.
    taken.assign(lines.size(), 0);
    taken[0] = 1;
    best = lexor::gbkCut(render(), maxBytes);
    cut = true;
  }
  (void)total;
  if (cut) ++stats.shortened;
  return best;
}

bool labelHasPartOfSpeech(const QString& label, char pos) {
  static const std::pair<char, QStringList> kinds[] = {
      {'n', {QStringLiteral("n.")}},
      {'v', {QStringLiteral("v."), QStringLiteral("vt."), QStringLiteral("vi.")}},
      {'a', {QStringLiteral("a."), QStringLiteral("adj.")}},
      {'s', {QStringLiteral("a."), QStringLiteral("adj.")}},
      {'r', {QStringLiteral("ad."), QStringLiteral("adv.")}},
  };
  for (const auto& [p, names] : kinds)
    if (p == pos)
      for (const QString& part : label.split(u'&'))
        if (names.contains(part.trimmed())) return true;
  return false;
}

QString mainMeaning(std::string_view translationUtf8, char pos) {
  const std::vector<SenseLine> lines = parseTranslation(translationUtf8);
  for (const SenseLine& l : lines)
    if (pos != 0 && labelHasPartOfSpeech(l.pos, pos) && !l.items.isEmpty()) return l.items.first();
  return lines.empty() || lines.front().items.isEmpty() ? QString() : lines.front().items.first();
}

QString fullMeaning(std::string_view translationUtf8) {
  QStringList out;
  for (const SenseLine& s : parseTranslation(translationUtf8))
    out << (s.pos.isEmpty() ? QString() : s.pos + u' ') + s.items.join(QStringLiteral("，"));
  return out.join(u'\n');
}

QString inflectionText(std::string_view exchange, std::string_view word) {
  struct Label {
    char code;
    const char* text;
  };
  static const Label labels[] = {{'0', "原形"},   {'p', "过去式"}, {'d', "过去分词"},     {'i', "现在分词"},
                                 {'3', "第三人称单数"}, {'s', "复数"},   {'r', "比较级"}, {'t', "最高级"}};
  const QString ex = QString::fromUtf8(exchange.data(), static_cast<qsizetype>(exchange.size()));
  const QString self = QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
  QStringList out;
  const QStringList parts = ex.split(u'/', Qt::SkipEmptyParts);
  for (const Label& l : labels) {
    for (const QString& p : parts) {
      if (p.size() < 3 || p.at(0) != QChar(l.code) || p.at(1) != u':') continue;
      const QString form = p.mid(2).trimmed();
      if (form.isEmpty() || form == self) continue;
      out << QString::fromUtf8(l.text) + QStringLiteral("：") + form;
    }
  }
  return out.join(u'\n');
}

QString phraseText(std::string_view head, const std::vector<Phrase>& phrases) {
  const QString h = QString::fromUtf8(head.data(), static_cast<qsizetype>(head.size()));
  QStringList out;
  for (const Phrase& p : phrases) {
    QStringList words = QString::fromUtf8(p.phrase.data(), static_cast<qsizetype>(p.phrase.size())).split(u' ', Qt::SkipEmptyParts);
    for (QString& w : words)
      if (w.compare(h, Qt::CaseInsensitive) == 0) w = QStringLiteral("～");
    QStringList meanings;
    for (const SenseLine& s : parseTranslation(p.translation)) meanings << s.items.join(QStringLiteral("，"));
    out << words.join(u' ') + QStringLiteral("  ") + meanings.join(QStringLiteral("；"));
  }
  return out.join(u'\n');
}

}  // namespace databuild
