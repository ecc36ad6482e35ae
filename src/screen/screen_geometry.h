// 640 x 480 pixels; every plane and the collision map hold 80 bytes a row,
// bit 7 the leftmost pixel of a byte.
#pragma once

#include <stdint.h>

constexpr uint16_t kScreenWidth = 640;
constexpr uint16_t kScreenRows = 480;
constexpr uint16_t kBytesPerRow = 80;
constexpr uint16_t kScreenBytes = kScreenRows * kBytesPerRow;  // 38400
