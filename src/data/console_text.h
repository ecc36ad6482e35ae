// What the intro prints on the console: the start-up error line directly in
// front of the closing text, so one print from the error line shows both.
// Code page 437, lines separated by LF CR, ended by '$'.
#pragma once

#include <stdint.h>

constexpr uint16_t kStartupErrorTextSize = 48;  // 46 characters, then LF CR
constexpr uint16_t kClosingTextSize = 1441;     // '$' included

extern const char ConsoleText[kStartupErrorTextSize + kClosingTextSize];

inline const char* const StartupErrorText = ConsoleText;
inline const char* const ClosingText = ConsoleText + kStartupErrorTextSize;
