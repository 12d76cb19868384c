#include "dictionaries.h"

#include "common/dictionary.h"
#include "lexorglobals.h"
#include "selector/sidekit.h"

namespace lexmain {

int OpenDictionaries() {
  LexorGlobals& g = globals();
  return lexsel::OpenDictionaries(g.WordDict, g.PhraseDict);
}

void CloseDictionaries() {
  LexorGlobals& g = globals();
  lexsel::CloseDictionaries(g.WordDict, g.PhraseDict);
}

}  // namespace lexmain
