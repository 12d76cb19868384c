/*
 * Screens ids that become parts of file names: book ids through the name validator, record ids
 * only against what makes a path unsafe.
 */
#include "engine/side_names.h"
#include "platform/codepage.h"
#include "platform/names.h"

namespace corvex::side {

bool isUserBook(std::string_view bookId) { return bookId.size() >= 2 && bookId.substr(0, 2) == "zj"; }

bool validBookId(std::string_view bookId) {
  const std::string_view checked = isUserBook(bookId) ? bookId.substr(2) : bookId;
  const QString text = lexor::fromGbk(checked);
  const lexor::NameCheck c = lexor::validateName(text);
  // Passing the validator is not enough: the validated name must equal the input, so any id the
  // validator would change is refused.
  return c.ok && c.name == text;
}

}  // namespace corvex::side

namespace corvex::side {
bool safeRecordId(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return false;
  for (char c : id) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}
}  // namespace corvex::side
