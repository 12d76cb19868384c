#include "data/lib/phonetic.h"

#include "engine/phonetics.h"

#include <QString>

namespace databuild {

std::string phoneticCodes(std::string_view sourceUtf8, PhoneticStats& stats) {
  QString ipa = QString::fromUtf8(sourceUtf8.data(), static_cast<qsizetype>(sourceUtf8.size()));
  ipa.replace(QChar(0x0454), QChar(0x025B))   // є -> ɛ
      .replace(QChar(0x02CA), QChar(0x02C8))  // ˊ -> ˈ
      .replace(QChar(0x00A0), QChar(u' '));
  int unmapped = 0;
  std::string codes = corvex::ipaToCodes(ipa, &unmapped);
  if (unmapped > 0) {
    stats.unmapped += unmapped;
    ++stats.entries;
  }
  return codes;
}

}  // namespace databuild
