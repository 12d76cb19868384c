#pragma once
// Engine exports of the base families: frame, flags, utilities and
// pass-throughs; book library, index and meaning library; word tags and
// degrees; page tags, learn dates, date files and the review schedule.
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_frame.h"
#include "engine/vcapi/vc_base_pages.h"
#include "engine/vcapi/vc_base_tags.h"
