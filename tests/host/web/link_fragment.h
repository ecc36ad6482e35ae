// A board in a link's fragment, written as board_link.js writes it (raw
// DEFLATE in base64url after "board=FORM."), for links a test makes itself.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Packs the text in a single deflate call, then spells the bytes as unpadded base64url behind the
// form and a dot. A zlib failure shows up as a failed expectation in the calling test, not in the
// returned string.
inline std::string link_fragment(const std::string& text, const std::string& form = "1") {
  z_stream stream{};
  // Negative window bits make zlib leave out its header and checksum.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
  // Sized for the worst case, so one Z_FINISH call can reach Z_STREAM_END.
  std::vector<unsigned char> packed(deflateBound(&stream, text.size()));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string encoded;
  for (size_t i = 0; i < packed.size(); i += 3) {
    const uint32_t n = packed[i] << 16 | (i + 1 < packed.size() ? packed[i + 1] << 8 : 0) |
                       (i + 2 < packed.size() ? packed[i + 2] : 0);
    // One byte left gives 2 digits, two give 3, three or more give 4.
    const size_t digits = std::min<size_t>(4, packed.size() - i + 1);
    for (size_t d = 0; d < digits; ++d) encoded += kDigits[(n >> (18 - 6 * d)) & 63];
  }
  return "board=" + form + "." + encoded;
}

}  // namespace testing_support
