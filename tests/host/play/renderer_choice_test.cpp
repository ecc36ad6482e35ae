// Which OpenGL renderers draw on the processor, by their GL_RENDERER
// strings: Mesa's software rasterisers, also behind zink, and not the GPU
// drivers whose strings name the LLVM they compile with.
#include "host/play/renderer_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirRendererStrings) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", true},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (AMD Radeon RX 580)", false},
      {"", false},
  };
  for (const auto& [renderer, software] : cases) EXPECT_EQ(host::is_software_rasteriser(renderer), software) << renderer;
}

}  // namespace
