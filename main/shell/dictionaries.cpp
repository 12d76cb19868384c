#include "dictionaries.h"

#include "common/dictionary.h"
#include "lexorglobals.h"

namespace lexmain {

int OpenDictionaries() {
  LexorGlobals& g = globals();
  ktcomm::vcInitDictObject(g.WordDict, "dictlib\\mivoec.idx", "dictlib\\mivoec.lib");
  ktcomm::vcInitExpDictObject(g.PhraseDict, "dictlib\\mivoexp.idx", "dictlib\\mivoexp.lib");
  if (ktcomm::vcCmOpenDict(g.WordDict) == -1) return -1;
  return ktcomm::vcCmOpenExpDict(g.PhraseDict) == -1 ? -1 : 0;
}

void CloseDictionaries() {
  LexorGlobals& g = globals();
  ktcomm::vcCmCloseDict(g.WordDict);
  ktcomm::vcCmCloseExpDict(g.PhraseDict);
}

}  // namespace lexmain
