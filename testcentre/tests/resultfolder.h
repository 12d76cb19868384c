#pragma once
// What the result window needs beside a book: the program folder's word
// dictionary (holding entries) open in dict, the user's card file and notebooks.
#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>
#include <vector>

namespace lextest {

inline void prepareResultFolder(const corvex::fixtures::ProgramFolder& prog, ktcomm::DictObject& dict,
                                const std::vector<ktcomm::DictEntry>& entries) {
  const QString idx = prog.path(QStringLiteral("dictlib/mivoec.idx"));
  const QString lib = prog.path(QStringLiteral("dictlib/mivoec.lib"));
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, idx, lib));
  ktcomm::vcInitDictObject(dict, lexor::toGbk(idx), lexor::toGbk(lib));
  ASSERT_EQ(ktcomm::vcCmOpenDict(dict), 0);
  ASSERT_EQ(corvex::vcCreateCardFile(), 0);
  ASSERT_EQ(corvex::vcCreateNoteBook(), 0);
}

}  // namespace lextest
