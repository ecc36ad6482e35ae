// Writing a file through DOS, for the test builds.
#pragma once

#include <stdint.h>

#include "pc/dos/far_memory.h"

namespace pc::dos {

// Function 3Ch: creates or truncates the file; its handle.
inline uint16_t file_create(const char* name) {
  uint16_t ax = 0x3C00;
  asm volatile("int $0x21" : "+a"(ax) : "c"(uint16_t{0}), "d"(name) : "cc", "memory");
  return ax;
}

// Function 40h from DS:DX.
inline void file_write(uint16_t file, const char* bytes, uint16_t count) {
  uint16_t ax = 0x4000;
  asm volatile("int $0x21" : "+a"(ax) : "b"(file), "c"(count), "d"(bytes) : "cc", "memory");
}

// Function 40h from another segment, offset 0 up. Goes through a buffer of
// the program's so that DOS never hands video memory to a disk transfer.
inline void file_write_far(uint16_t file, uint16_t segment, uint16_t count) {
  constexpr uint16_t kChunk = 480;
  static char buffer[kChunk];
  for (uint16_t done = 0; done < count;) {
    const uint16_t size = count - done < kChunk ? static_cast<uint16_t>(count - done) : kChunk;
    for (uint16_t i = 0; i < size; ++i) buffer[i] = static_cast<char>(far_read(segment, static_cast<uint16_t>(done + i)));
    file_write(file, buffer, size);
    done = static_cast<uint16_t>(done + size);
  }
}

// Function 3Eh.
inline void file_close(uint16_t file) {
  uint16_t ax = 0x3E00;
  asm volatile("int $0x21" : "+a"(ax) : "b"(file) : "cc", "memory");
}

inline char* append_decimal(char* out, uint32_t value) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

}  // namespace pc::dos
