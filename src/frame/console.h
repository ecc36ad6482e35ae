// The intro's only way out: print a text through DOS and end with exit code 0.
#pragma once

[[noreturn]] void print_and_exit(const char* text);
