/*
 * Records a machine's OPL2 writes for a VGM file and works out where the song loops. Each write
 * also checks whether the frame clock is running yet, because the loop is counted from its first
 * tick; save() then combines writes, loop and tag.
 */
#include "host/core/vgm_capture.h"

#include <ctime>

#include "frame/frame_clock.h"
#include "host/sound/device_listeners.h"

namespace host {

// The listener holds a share of the capture, so it lives on even if the caller drops its own.
std::shared_ptr<VgmCapture> VgmCapture::attach(emulated::Machine& machine) {
  auto capture = std::make_shared<VgmCapture>();
  sound::add_opl_listener(machine, [capture, &machine](uint64_t time, uint8_t reg, uint8_t value) {
    capture->write(machine, time, reg, value);
  });
  return capture;
}

void VgmCapture::write(const emulated::Machine& machine, uint64_t time, uint8_t reg, uint8_t value) {
  // The frame clock's rate is set once, before the first tick: its ticks
  // come one period after the count was loaded, and every period after.
  if (!first_tick_ && machine.pit.divisor() == kFrameClockDivisor) {
    tick_length_ = machine.pit.period();
    first_tick_ = machine.pit.count_loaded_at + tick_length_;
  }
  writer_.write(time, reg, value);
}

// With a first tick at 100 and a song of 1000, the loop is 1100 to 2100, the second pass. A run
// ending before 2100 gets no loop.
std::optional<capture::VgmWriter::Loop> VgmCapture::loop(uint64_t end_time) const {
  if (!first_tick_) return std::nullopt;
  const uint64_t period = kSongPeriodTicks * tick_length_;
  const uint64_t second = *first_tick_ + period;
  if (end_time < second + period) return std::nullopt;
  return capture::VgmWriter::Loop{second, second + period};
}

std::string VgmCapture::save(const std::string& path, uint64_t end_time) const {
  return writer_.save(path, end_time, loop(end_time), vgm_tag());
}

capture::VgmTag vgm_tag() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  capture::VgmTag tag;
  tag.title = "StormHarbour BBS intro";
  tag.game = "StormHarbour BBS";
  tag.system = "IBM PC";
  tag.author = "StormHarbour";
  // tm_year counts from 1900.
  tag.date = std::to_string(1900 + local.tm_year);
  tag.made_by = "stormharbour --vgm-capture";
  tag.notes = "The OPL2 part of the intro's song, recorded on its emulated PC";
  return tag;
}

}  // namespace host
