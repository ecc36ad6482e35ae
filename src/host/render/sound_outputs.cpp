/*
 * Hooks the requested sound captures onto a headless run. Each attach function ties a writer to
 * the machine's sound devices and adds a finish step that completes its file. The lambdas share
 * ownership of their writer, which keeps it alive after the attach function returns, but hold the
 * machine by reference, so the machine must outlive them. The captures work independently: only
 * the WAV needs a sound engine.
 */
#include "host/render/sound_outputs.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "frame/frame_clock.h"
#include "host/capture/dro_writer.h"
#include "host/core/sound_devices.h"
#include "host/capture/midi_file_writer.h"
#include "host/capture/wav_writer.h"
#include "host/sound/device_listeners.h"
#include "host/sound/machine_sound.h"
#include "host/sound/sample_clock.h"
#include "host/sound/sound_engine.h"
#include "host/core/vgm_capture.h"
#include "host/render/video_output.h"

namespace host {

namespace {

void tell(const std::string& message) { std::fprintf(stderr, "stormharbour: %s\n", message.c_str()); }

// With a virtual clock the sound is rendered as far as the machine's time
// has gone whenever a device is written, and to the end when the run ends.
struct WavOutput {
  std::unique_ptr<sound::SoundEngine> engine;
  std::unique_ptr<capture::WavWriter> wav;
  // Interleaved stereo: 4096 frames of two samples each.
  std::vector<int16_t> buffer = std::vector<int16_t>(2 * 4096);

  // Renders in pieces of at most one buffer, and does nothing when the target is already reached.
  // Going from sample 1000 to 10000 takes pieces of 4096, 4096 and 808 frames.
  void render_to(uint64_t sample) {
    while (engine->rendered() < sample) {
      const auto frames = static_cast<size_t>(std::min<uint64_t>(sample - engine->rendered(), buffer.size() / 2));
      engine->render(buffer.data(), frames);
      wav->append(buffer.data(), frames);
    }
  }
};

void attach_wav(HeadlessRun& run, const std::string& path) {
  const Options& options = run.options;
  std::string error;
  auto wav = capture::WavWriter::create(path, sound::kDefaultRate, error);
  if (!wav) {
    // The failure is handed back among the finish results; the run itself goes on without a WAV.
    run.finish.push_back([error] { return error; });
    return;
  }
  std::vector<std::string> messages;
  auto output = std::make_shared<WavOutput>();
  output->engine = make_sound_engine(options, messages);
  output->wav = std::move(wav);
  for (const auto& message : messages) tell(message);

  emulated::Machine& machine = run.machine;
  sound::connect_sound(machine, *output->engine);
  const uint32_t rate = output->engine->rate();
  // Only the time of the write matters here: it moves the rendering up to that sample. The MIDI
  // listener below does the same, and whichever device is written first takes the shared engine
  // forward.
  sound::add_opl_listener(machine, [output, rate](uint64_t time, uint8_t, uint8_t) {
    output->render_to(sound::sample_at(time, rate));
  });
  sound::add_midi_listener(machine, [output, rate](uint64_t time, uint8_t) {
    output->render_to(sound::sample_at(time, rate));
  });
  // Renders what follows the last device write; without this the file would stop at that write
  // instead of at the machine's final time.
  run.finish.push_back([output, rate, &machine] {
    output->render_to(sound::sample_at(machine.now(), rate));
    return output->wav->close();
  });
}

void attach_midi_capture(HeadlessRun& run) {
  const Options& options = run.options;
  if (options.midi_target == "none") {
    tell("--midi none leaves the PC without an MPU-401: " + options.midi_capture + " gets no notes");
  } else {
    // The capture is a MIDI target of its own: the interface is there.
    run.machine.mpu.present = true;
  }
  // Attached with --midi none as well, so the save at the end still runs.
  auto writer = std::make_shared<capture::MidiFileWriter>(kFrameClockDivisor);
  sound::add_midi_listener(run.machine, [writer](uint64_t time, uint8_t value) { writer->receive(time, value); });
  emulated::Machine& machine = run.machine;
  // The time is read when this step runs, not when it is attached, so it is the machine's time at
  // the end. The path is copied into the lambda.
  run.finish.push_back([writer, path = options.midi_capture, &machine] { return writer->save(path, machine.now()); });
}

// Records the register writes themselves with their times, so it needs no engine and works without
// a WAV.
void attach_opl_capture(HeadlessRun& run) {
  auto writer = std::make_shared<capture::DroWriter>();
  sound::add_opl_listener(run.machine,
                          [writer](uint64_t time, uint8_t reg, uint8_t value) { writer->write(time, reg, value); });
  emulated::Machine& machine = run.machine;
  run.finish.push_back([writer, path = run.options.opl_capture, &machine] { return writer->save(path, machine.now()); });
}

// The capture is given the machine itself, so no listener is added here, only the finish step.
void attach_vgm_capture(HeadlessRun& run) {
  auto capture = VgmCapture::attach(run.machine);
  emulated::Machine& machine = run.machine;
  run.finish.push_back([capture, path = run.options.vgm_capture, &machine] { return capture->save(path, machine.now()); });
}

}  // namespace

void attach_sound(HeadlessRun& run) {
  // The video takes the same sound: --wav's file, or one of its own.
  const std::string wav = run.options.wav.empty() ? video_sound_path(run.options) : run.options.wav;
  // With --video a.mp4 and no --wav this is a.mp4.sound.part; with a GIF and no --wav it is empty
  // and nothing is rendered.
  if (!wav.empty()) attach_wav(run, wav);
  if (!run.options.midi_capture.empty()) attach_midi_capture(run);
  if (!run.options.opl_capture.empty()) attach_opl_capture(run);
  if (!run.options.vgm_capture.empty()) attach_vgm_capture(run);
}

}  // namespace host
