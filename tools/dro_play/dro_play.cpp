// dro_play IN.dro|IN.vgm OUT.wav [SECONDS]: loads an OPL capture (DRO or
// VGM) through libadplug's player list, as OPL players do, and renders it with the Nuked core into a
// 16-bit stereo WAV. Prints the player that took the file and what it saw.
#include <adplug/adplug.h>
#include <adplug/nemuopl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/capture/wav_writer.h"

namespace {

constexpr uint32_t kRate = 44100;

// Counts the register writes the player makes, on their way to the core.
class CountingOpl : public Copl {
 public:
  explicit CountingOpl(Copl& core) : core_(core) { currType = TYPE_OPL2; }
  void write(int reg, int val) override {
    ++writes;
    core_.write(reg, val);
  }
  void init() override { core_.init(); }
  void update(short* buf, int samples) override { core_.update(buf, samples); }
  long writes = 0;

 private:
  Copl& core_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: dro_play IN.dro|IN.vgm OUT.wav [SECONDS]\n");
    return 2;
  }
  const double longest = argc == 4 ? std::atof(argv[3]) : 3600.0;
  CNemuopl core(kRate);
  CountingOpl opl(core);
  std::unique_ptr<CPlayer> player(CAdPlug::factory(argv[1], &opl));
  if (!player) {
    std::fprintf(stderr, "dro_play: no adplug player takes %s\n", argv[1]);
    return 1;
  }
  std::string error;
  auto wav = host::capture::WavWriter::create(argv[2], kRate, error);
  if (!wav) {
    std::fprintf(stderr, "dro_play: %s\n", error.c_str());
    return 1;
  }
  std::printf("player: %s; song length %lu ms\n", player->gettype().c_str(), player->songlength());
  player->rewind();
  std::vector<short> buffer;
  double owed = 0;  // frames not yet rendered, with the fraction
  long updates = 0;
  bool playing = true;
  while (playing && static_cast<double>(wav->frames()) < longest * kRate) {
    playing = player->update();
    ++updates;
    owed += kRate / player->getrefresh();
    const auto frames = static_cast<size_t>(owed);
    owed -= static_cast<double>(frames);
    buffer.resize(2 * frames);
    opl.update(buffer.data(), static_cast<int>(frames));
    wav->append(buffer.data(), frames);
  }
  const std::string closed = wav->close();
  if (!closed.empty()) {
    std::fprintf(stderr, "dro_play: %s\n", closed.c_str());
    return 1;
  }
  std::printf("%ld player updates, %ld register writes, %.2f s rendered%s\n", updates, opl.writes,
              static_cast<double>(wav->frames()) / kRate, playing ? " (stopped at the limit)" : "");
  return 0;
}
