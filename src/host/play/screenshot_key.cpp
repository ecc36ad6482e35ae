/*
 * Encodes the picture once, then looks for a file name not yet taken and writes the bytes there.
 * The name is tested before the file is made and again if the commit fails, as another program may
 * take it in between.
 */
#include "host/play/screenshot_key.h"

#include <sys/stat.h>

#include <ctime>

#include "host/capture/output_file.h"
#include "host/capture/png_writer.h"

namespace host {

namespace {

// The bare name counts as number 1, so the last name tried ends in -100.
constexpr int kMostNumbers = 100;

std::string base_name() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "stormharbour-%Y%m%d-%H%M%S", &local);
  return name;
}

}  // namespace

ScreenshotResult save_screenshot(const emulated::Picture& picture) {
  const std::vector<uint8_t> bytes = png_bytes(picture);
  const std::string base = base_name();
  if (bytes.empty()) return {"cannot write " + base + ".png: the PNG encoder failed"};
  std::string error;
  for (int number = 1; number <= kMostNumbers; ++number) {
    const std::string name = base + (number > 1 ? "-" + std::to_string(number) : "") + ".png";
    struct stat info {};
    // lstat does not follow links, so a link that points nowhere also counts as a taken name.
    if (lstat(name.c_str(), &info) == 0) continue;
    auto file = capture::OutputFile::create(name, error);
    if (!file) return {error};
    file->write(bytes.data(), bytes.size());
    // Not over a file that appeared meanwhile.
    error = file->commit(false);
    if (error.empty()) return {"saved " + name};
    // If the name exists now, it was taken meanwhile and the next number is tried. If it does not,
    // the commit failed for another reason, which is reported.
    if (lstat(name.c_str(), &info) != 0) return {error};
  }
  if (!error.empty()) return {error};
  return {"no free name for a screenshot beside " + base + ".png", true};
}

}  // namespace host
