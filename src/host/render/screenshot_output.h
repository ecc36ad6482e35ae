// --screenshot: the picture as the last frame left it.
#pragma once

#include "host/render/headless.h"

namespace host {

void attach_screenshot(HeadlessRun& run, const std::string& path);

}  // namespace host
