#pragma once
// Engine exports of one family (see vcapi.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>
