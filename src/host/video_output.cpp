/*
 * Opens a video writer and hooks it to the run's frames and its finish, leaving the run untouched
 * on failure.
 */
#include "host/video_output.h"

#include <cstdio>
#include <memory>

#include "host/capture/video_writer.h"

namespace host {

bool attach_video(HeadlessRun& run, const std::string& path) {
  std::string error;
  std::shared_ptr<capture::VideoWriter> writer = capture::VideoWriter::open(path, error);
  if (!writer) {
    std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
    return false;
  }
  // Both callbacks share ownership of the writer, which keeps it alive after this function
  // returns.
  run.frame_ended.push_back([writer](const emulated::Picture& picture) { writer->add_frame(picture); });
  run.finish.push_back([writer] { return writer->finish(""); });
  return true;
}

}  // namespace host
