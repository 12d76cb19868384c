#pragma once
// ktcomm2003: our common library (text, files, numbers, wave and MP3, news,
// speech, dictionaries). Text crosses as code page 936 bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace ktcomm {

// Loads the library (nothing to do: it is linked); kept so programs can call it first.
void vcLoadKtcommon();
// Kind of operating system; 2 would be Windows 95, which this never is.
int vcNtOr95();

}  // namespace ktcomm
