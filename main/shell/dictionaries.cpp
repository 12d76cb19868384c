/*
 * Hands the WordDict and PhraseDict held in globals() to the suite kit, which opens and closes
 * both dictionaries.
 */
#include "dictionaries.h"

#include "common/dictionary.h"
#include "lexorglobals.h"
#include "suitekit/sidekit.h"

namespace lexmain {

int OpenDictionaries() {
  LexorGlobals& g = globals();
  return lexkit::OpenDictionaries(g.WordDict, g.PhraseDict);
}

void CloseDictionaries() {
  LexorGlobals& g = globals();
  lexkit::CloseDictionaries(g.WordDict, g.PhraseDict);
}

}  // namespace lexmain
