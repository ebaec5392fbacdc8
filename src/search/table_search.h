// The table search: every exercise for bounds at most 64 values wide, with 64-bit value masks.
#pragma once

#include <cstdint>

#include "search.h"

constexpr int kTableWidth = 64;  // widest bounds the tables serve: one bit per value

// The exercises within `b` (10 to kTableWidth values wide, reaching both sides of 0), handed to
// `sink` in the order of the enumeration (a null sink only counts); returns their count.
std::int64_t tableSearch(Bounds b, ExerciseSink sink);
