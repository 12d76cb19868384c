#pragma once
// Engine exports of the side family: the flasher's bar and hot keys, test
// tasks and the word hand-over, and the conversion of older editions' records.
#include "engine/vcapi/vc_side_bar.h"
#include "engine/vcapi/vc_side_convert.h"
#include "engine/vcapi/vc_side_tasks.h"
