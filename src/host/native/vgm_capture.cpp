#include "host/native/vgm_capture.h"

#include <ctime>

#include "host/native/outputs.h"

namespace host {

std::unique_ptr<Output> make_vgm_capture_output(const OutputRequest& request, std::string& error) {
  auto file = capture::OutputFile::create(request.path, error);
  if (!file) return nullptr;
  return std::make_unique<VgmCapture>(std::move(file), request.machine, request.song_period_ticks);
}

VgmCapture::VgmCapture(std::unique_ptr<capture::OutputFile> file, const emulated::Machine& machine,
                       uint32_t song_period_ticks)
    : file_(std::move(file)), sink_(*file_), writer_(sink_), machine_(machine), song_period_ticks_(song_period_ticks) {}

void VgmCapture::opl_write(uint64_t time, uint8_t reg, uint8_t value) {
  // The intro sets its timer's rate once, before its first tick, away from
  // the BIOS's: its ticks come one period after the count was loaded, and
  // every period after. The loop is the second period.
  if (!loop_known_) {
    if (const auto rate = machine_.program_timer_rate()) {
      const uint64_t first_tick = rate->loaded_at + rate->period;
      const uint64_t period = uint64_t{song_period_ticks_} * rate->period;
      writer_.set_loop({first_tick + period, first_tick + 2 * period});
      loop_known_ = true;
    }
  }
  writer_.write(time, reg, value);
}

std::string VgmCapture::finish(uint64_t end_time) {
  writer_.finish(end_time, vgm_tag());
  sink_.flush();
  return file_->commit();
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
  tag.date = std::to_string(1900 + local.tm_year);
  tag.made_by = "stormharbour --vgm-capture";
  tag.notes = "The OPL2 part of the intro's song, recorded on its emulated PC";
  return tag;
}

}  // namespace host
