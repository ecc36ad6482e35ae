#include <cstdio>
#include <string>

#include "host/render/headless.h"
#include "host/core/options.h"
#include "host/play/player.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = host::parse_options(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(host::usage_text().c_str(), stdout);
    return 0;
  }
  if (options->headless) return host::run_headless(*options);
  return host::run_player(*options);
}
