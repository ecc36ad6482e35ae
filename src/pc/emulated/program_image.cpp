#include "pc/emulated/program_image.h"

#include <cstring>
#include <vector>

// The linker's bounds of the section that PROGRAM_VARIABLE names; weak, so
// that a build without variables still links.
extern "C" char __start_intro_variables[] __attribute__((weak));
extern "C" char __stop_intro_variables[] __attribute__((weak));

namespace emulated {

namespace {

// Taken before main runs: the variables are constant-initialised, so this
// is the image as loaded.
struct LoadImage {
  std::vector<char> bytes;
  LoadImage() {
    if (__start_intro_variables != nullptr) bytes.assign(__start_intro_variables, __stop_intro_variables);
  }
};

LoadImage& load_image() {
  static LoadImage image;
  return image;
}

const bool kTaken = (load_image(), true);

}  // namespace

bool replace_load_image(const void* variable, const void* bytes, size_t size) {
  (void)kTaken;
  auto& image = load_image().bytes;
  const char* at = static_cast<const char*>(variable);
  if (image.empty() || at < __start_intro_variables || at + size > __stop_intro_variables) return false;
  std::memcpy(image.data() + (at - __start_intro_variables), bytes, size);
  return true;
}

void restore_program_image() {
  (void)kTaken;
  const auto& bytes = load_image().bytes;
  if (!bytes.empty()) std::memcpy(__start_intro_variables, bytes.data(), bytes.size());
}

}  // namespace emulated
