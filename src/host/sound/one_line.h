// Library error texts made fit for a one-line message.
#pragma once

#include <string>

namespace host::sound {

inline std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  std::string out;
  for (size_t i = first; i <= last; ++i)
    if (!(text[i] == ' ' && !out.empty() && out.back() == ' ')) out += text[i];
  return out;
}

}  // namespace host::sound
