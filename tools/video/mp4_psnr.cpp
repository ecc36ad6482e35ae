// Developer tool: how near an MP4 of a run comes to the lossless MKV of the
// same run at the same size. Both are decoded by ffmpeg, frame by frame; the
// MP4's samples are shown the way a player shows BT.601 limited-range video
// (each colour sample over its 2 x 2 block) and compared with the MKV's RGB.
//
//   mp4_psnr RUN.mp4 RUN.mkv
//
// Prints the frames, the PSNR over all of them (from their mean squared
// error, the three channels together) and the worst frame's.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "host/capture/video_frames.h"

namespace {

// The first line of what a command prints.
std::string first_line(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  return read ? line : "";
}

FILE* decoder(const std::string& file, const char* pixel_format) {
  const std::string command = "ffmpeg -nostdin -v error -i '" + file + "' -map 0:v:0 -f rawvideo -pix_fmt " +
                              pixel_format + " -";
  return popen(command.c_str(), "r");
}

bool read_frame(FILE* pipe, std::vector<unsigned char>& frame) {
  return std::fread(frame.data(), 1, frame.size(), pipe) == frame.size();
}

double psnr(double mean_squared_error) {
  return mean_squared_error == 0 ? std::numeric_limits<double>::infinity()
                                 : 10 * std::log10(255.0 * 255.0 / mean_squared_error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RUN.mp4 RUN.mkv\n", argv[0]);
    return 2;
  }
  const std::string mp4 = argv[1], mkv = argv[2];
  int width = 0, height = 0, mkv_width = 0, mkv_height = 0;
  const std::string probe = "ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 ";
  if (std::sscanf(first_line(probe + "'" + mp4 + "'").c_str(), "%d,%d", &width, &height) != 2 ||
      std::sscanf(first_line(probe + "'" + mkv + "'").c_str(), "%d,%d", &mkv_width, &mkv_height) != 2) {
    std::fprintf(stderr, "mp4_psnr: ffprobe cannot read %s or %s\n", mp4.c_str(), mkv.c_str());
    return 1;
  }
  if (width != mkv_width || height != mkv_height || width % 2 || height % 2) {
    std::fprintf(stderr, "mp4_psnr: %dx%d against %dx%d: record both at the same --video-scale\n", width, height,
                 mkv_width, mkv_height);
    return 1;
  }
  FILE* lossy = decoder(mp4, "yuv420p");
  FILE* exact = decoder(mkv, "rgb24");
  const size_t pixels = static_cast<size_t>(width) * height;
  std::vector<unsigned char> yuv(pixels * 3 / 2), rgb(pixels * 3);
  // Every sample triple's colour, worked out once.
  std::vector<std::array<uint8_t, 3>> shown_as(size_t{1} << 24);
  for (size_t k = 0; k < shown_as.size(); ++k)
    shown_as[k] = host::capture::decode_yuv(
        {static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)});
  long frames = 0, worst_frame = -1;
  double total_error = 0, worst_error = -1;
  while (read_frame(lossy, yuv)) {
    if (!read_frame(exact, rgb)) {
      std::fprintf(stderr, "mp4_psnr: the MKV has fewer frames than the MP4 (%ld)\n", frames + 1);
      return 1;
    }
    const unsigned char* u = yuv.data() + pixels;
    const unsigned char* v = u + pixels / 4;
    double error = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const size_t at = static_cast<size_t>(y) * width + x;
        const size_t chroma = static_cast<size_t>(y / 2) * (width / 2) + x / 2;
        const auto& shown = shown_as[size_t{yuv[at]} << 16 | size_t{u[chroma]} << 8 | v[chroma]];
        for (size_t i = 0; i < 3; ++i) {
          const double d = static_cast<double>(shown[i]) - rgb[3 * at + i];
          error += d * d;
        }
      }
    error /= static_cast<double>(pixels * 3);
    total_error += error;
    if (error > worst_error) worst_error = error, worst_frame = frames;
    ++frames;
  }
  const bool mkv_longer = read_frame(exact, rgb);
  pclose(lossy);
  pclose(exact);
  if (frames == 0 || mkv_longer) {
    std::fprintf(stderr, "mp4_psnr: %s\n", frames == 0 ? "the MP4 has no frames" : "the MKV has more frames than the MP4");
    return 1;
  }
  std::printf("%ld frames at %dx%d: PSNR %.2f dB over all, worst frame %ld at %.2f dB\n", frames, width, height,
              psnr(total_error / static_cast<double>(frames)), worst_frame, psnr(worst_error));
  return 0;
}
