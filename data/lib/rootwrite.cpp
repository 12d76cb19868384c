/*
 * Serialises root records into the root library's fixed record layout.
 */
#include "data/lib/rootwrite.h"

#include "platform/records.h"

namespace databuild {

std::string rootLibraryBytes(const std::vector<RootRecord>& records) {
  lexor::RecordWriter w(records.size() * kRootRecordBytes);
  for (const RootRecord& r : records)
    w.fixed(r.text1, kRootTextField).fixed(r.text2, kRootTextField).i32(r.first).i32(r.count).i32(0).i32(r.learnDate);
  const lexor::Bytes& b = w.data();
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace databuild
