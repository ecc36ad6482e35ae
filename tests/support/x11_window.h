// Asking an X window to close, as a window manager's close button does.
#pragma once

#include <string>

namespace testing_support {

bool request_window_close(const std::string& display, unsigned long window);

}  // namespace testing_support
