#pragma once
// Writing root libraries: the 56-byte root record and the root text file.
// Used by the engine's saves and by the data builder for the shipped masters.
#include "engine/vcapi/vc_roots.h"
#include "platform/records.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvex {

constexpr int kRootTypes = 6;
constexpr std::size_t kRootTextField = 20;
// The root text drawer keeps "n. ", the text and its end in 600 bytes.
constexpr std::size_t kRootTextMax = 580;

// File names of a root library type (0 to 5): "rvkroot1.mdb", ... "flc.mdb";
// the text file "rvkroot1.sea" ... for types 0 to 3, empty for 4 and 5.
std::string rootLibName(int type);
std::string rootSeaName(int type);

// One record: two 20-byte text fields (zero-padded), first word, word count,
// a spare zero word and the learn date (-1: not learned).
RootRecord makeRootRecord(std::string_view text1, std::string_view text2, std::int32_t firstWord,
                          std::int32_t wordCount, std::int32_t learnDate = -1);

class RootLibraryWriter {
 public:
  explicit RootLibraryWriter(int type) : m_type(type) {}
  // Types 0 to 3: the text goes into the root text file and the record holds
  // its offset and length as decimal digits. False (nothing added) for a text
  // longer than kRootTextMax or for types 4 and 5.
  bool addRootText(std::string_view gbkText, std::int32_t firstWord, std::int32_t wordCount);
  // Types 4 and 5: the root or category and its meaning, each at most 19 bytes.
  bool addRoot(std::string_view root, std::string_view meaning, std::int32_t firstWord,
               std::int32_t wordCount);
  // Writes the library (and the text file of types 0 to 3) into folder.
  bool save(const QString& folder) const;

  const lexor::Bytes& records() const { return m_records; }
  const std::string& texts() const { return m_sea; }

 private:
  int m_type;
  lexor::Bytes m_records;
  std::string m_sea;
};

}  // namespace corvex
