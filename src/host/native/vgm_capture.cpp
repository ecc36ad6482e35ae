#include "host/native/vgm_capture.h"

#include <ctime>

#include "host/native/outputs.h"

namespace host {

std::unique_ptr<Output> make_vgm_capture_output(const OutputRequest& request, std::string&) {
  return std::make_unique<VgmCapture>(request.path, request.machine, request.song_period_ticks);
}

void VgmCapture::opl_write(uint64_t time, uint8_t reg, uint8_t value) {
  // The intro sets its timer's rate once, before its first tick, away from
  // the BIOS's (divisor 0): its ticks come one period after the count was
  // loaded, and every period after.
  if (!first_tick_) {
    if (const auto rate = machine_.program_timer_rate()) {
      tick_length_ = rate->period;
      first_tick_ = rate->loaded_at + tick_length_;
    }
  }
  writer_.write(time, reg, value);
}

std::optional<capture::VgmWriter::Loop> VgmCapture::loop(uint64_t end_time) const {
  if (!first_tick_) return std::nullopt;
  const uint64_t period = uint64_t{song_period_ticks_} * tick_length_;
  const uint64_t second = *first_tick_ + period;
  if (end_time < second + period) return std::nullopt;
  return capture::VgmWriter::Loop{second, second + period};
}

std::string VgmCapture::finish(uint64_t end_time) { return writer_.save(path_, end_time, loop(end_time), vgm_tag()); }

capture::VgmTag vgm_tag() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  capture::VgmTag tag;
  tag.title = "StormHarbour BBS intro";
  tag.game = "StormHarbour BBS";
  tag.system = "IBM PC";
  tag.author = "StormHarbour";
  tag.date = std::to_string(1900 + local.tm_year);
  tag.made_by = "stormharbour --vgm-capture";
  tag.notes = "The OPL2 part of the intro's song, recorded on its emulated PC";
  return tag;
}

}  // namespace host
