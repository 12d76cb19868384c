#pragma once
// ktcomm2003: the suite's common library (text, files, numbers, wave and MP3,
// news, speech, dictionaries). Text crosses as code page 936 bytes.
// Including this header brings in every part of it.
#include "common/fileops.h"
#include "common/memory.h"
#include "common/mp3.h"
#include "common/news.h"
#include "common/numbers.h"
#include "common/speech.h"
#include "common/system.h"
#include "common/text.h"
#include "common/wavefile.h"
#if __has_include("common/dictionary.h")
#include "common/dictionary.h"
#endif
