/*
 * Keeps a copy of the last frame's picture and writes it as a PNG when the run finishes.
 */
#include "host/render/screenshot_output.h"

#include <memory>

#include "host/capture/png_writer.h"

namespace host {

void attach_screenshot(HeadlessRun& run, const std::string& path) {
  auto last = std::make_shared<emulated::Picture>();
  auto seen = std::make_shared<bool>(false);
  run.last_frame.push_back([last, seen](const emulated::Picture& picture) {
    *last = picture;
    *seen = true;
  });
  run.finish.push_back([last, seen, path]() -> std::string {
    // Without this flag a run with no last frame would write the picture as it was constructed.
    if (!*seen) return "no picture for " + path + ": the intro never showed one";
    return write_png(path, *last);
  });
}

}  // namespace host
