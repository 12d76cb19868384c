#pragma once
// The engine's exported interface: every vc function, by family.
// Text crosses as code page 936 bytes; results follow the engine's codes
// (count or position >= 0, -1 cannot open, -2 cannot read, -3 cannot write).
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_collections.h"
#include "engine/vcapi/vc_text.h"
#include "engine/vcapi/vc_sound.h"
#include "engine/vcapi/vc_side.h"
