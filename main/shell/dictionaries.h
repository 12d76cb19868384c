#pragma once
// The word and phrase dictionaries (WordDict, PhraseDict), open for the whole run.
namespace lexmain {

// 0 when both opened, -1 when one failed (the phrase dictionary is not tried
// after the word dictionary failed). The program folder is current.
int OpenDictionaries();
void CloseDictionaries();

}  // namespace lexmain
