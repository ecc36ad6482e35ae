// The sound and the outputs of one run (IntroRun owns it): the sound engine
// the options ask for, and every output, each made once; it hears the
// machine's sound devices and hands the outputs pictures, sound and the
// device streams. It never knows whether a window, a headless run or a page
// is behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "host/core/output.h"
#include "host/core/output_kind.h"
#include "host/sound/sound_engine.h"
#include "host/sound/sound_tables.h"
#include "pc/emulated/device_listener.h"
#include "pc/emulated/machine.h"

namespace host {

// Who moves the sound along.
enum class SoundDrive {
  kNone,          // nothing to hear, nothing to record
  kMachineTime,   // the session renders it as far as the machine's time has gone
  kAudioStream,   // the backend's audio output pulls it, and the ticks with it (render_audio)
};

class Session final : public emulated::DeviceListener {
 public:
  // The sound devices for a run whose sound `drive` moves (kMachineTime only
  // renders when an output keeps the sound). A device that cannot be had
  // gets a one-line message on stderr and the run goes on without it.
  Session(const Options& options, const sound::SoundTables& tables, SoundDrive drive, bool outputs_keep_sound,
          bool second_thread);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Whether the PC has an MPU-401: with a MIDI target that plays, or an
  // output that is a target of its own; never with --midi none.
  bool mpu_fitted(const Options& options, bool own_output_takes_midi) const;

  // The outputs the options name from `kinds`, then the backend's `own`.
  // Returns false with a one-line `error` when one cannot be made: the run
  // should not start.
  bool make_outputs(const Options& options, std::span<const OutputKind> kinds,
                    std::vector<std::unique_ptr<Output>> own, const emulated::Machine& machine,
                    uint32_t song_period_ticks, std::optional<uint64_t> run_length, std::string& error);

  // Which pictures the outputs want; the run renders no others for them.
  PicturesWanted pictures() const { return pictures_; }
  void picture(const Frame& frame, const emulated::Picture& picture);

  // kAudioStream: for the audio output. Renders the next `frames` frames
  // and lets the machine's time run with them, the machine held.
  void render_audio(emulated::Machine& machine, int16_t* stereo, size_t frames);
  uint32_t rate() const { return sound::kDefaultRate; }

  // The machine's sound devices (emulated::DeviceListener).
  void opl_write(uint64_t time, uint8_t reg, uint8_t value) override;
  void midi_byte(uint64_t time, uint8_t value) override;

  // After the run, which ended at machine time `end_time`: the rest of the
  // sound, then every output in the order made. What went wrong, one line
  // each.
  std::vector<std::string> finish(uint64_t end_time);

 private:
  void render_to(uint64_t time);
  void render_ahead(uint64_t time);
  void add(std::unique_ptr<Output> output);

  SoundDrive drive_;
  bool no_interface_ = false;
  std::unique_ptr<sound::SoundEngine> engine_;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<Output*> sound_outputs_;
  PicturesWanted pictures_ = PicturesWanted::kNone;
  std::vector<int16_t> buffer_;
  bool finished_ = false;
};

}  // namespace host
