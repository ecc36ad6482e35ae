/*
 * Finds an ALSA sequencer port by name and wraps it as a MIDI device. The existence check and the
 * opening use the same name match, and both keep the libraries quiet while they search. A failed
 * opening returns null and fills in a one-line message; on success the message is left as it was.
 */
#include "host/sound/midi_port.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "host/sound/one_line.h"

namespace host::sound {

namespace {

void silent_alsa(const char*, int, const char*, int, const char*, ...) {}

class RtMidiPort : public MidiDevice {
 public:
  explicit RtMidiPort(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {}
  ~RtMidiPort() override { out_->closePort(); }

  void message(std::span<const uint8_t> bytes) override {
    try {
      out_->sendMessage(bytes.data(), bytes.size());
    } catch (const RtMidiError&) {
      // A port that went away loses the rest of the song, nothing more.
    }
  }

 private:
  std::unique_ptr<RtMidiOut> out_;
};

// The target may stand anywhere in the name, with case respected: 128:0 matches "Synth port
// 128:0". The search goes in port order, so a short target can select an earlier port than a full
// name would.
bool port_matches(const std::string& name, const std::string& target) {
  if (name == target) return true;
  if (name.size() > target.size() && name.compare(name.size() - target.size(), target.size(), target) == 0 &&
      name[name.size() - target.size() - 1] == ' ')
    return true;
  return name.find(target) != std::string::npos;
}

std::string cannot_open(const std::string& target, const std::string& why) {
  return "cannot open the MIDI port '" + target + "' (" + one_line(why) + "): no General MIDI output";
}

// Both ALSA and RtMidi print their own complaints to stderr; the caller's
// message says it once.
class QuietMidi {
 public:
  // swallowed_ is declared before cerr_buffer_, so it exists when its buffer is handed over. Both
  // redirections hold for the whole process, so other text sent to std::cerr meanwhile is
  // swallowed too.
  QuietMidi() : cerr_buffer_(std::cerr.rdbuf(swallowed_.rdbuf())) { snd_lib_error_set_handler(silent_alsa); }
  ~QuietMidi() {
    std::cerr.rdbuf(cerr_buffer_);
    // Null puts ALSA's default handler back.
    snd_lib_error_set_handler(nullptr);
  }
  QuietMidi(const QuietMidi&) = delete;
  QuietMidi& operator=(const QuietMidi&) = delete;

 private:
  std::ostringstream swallowed_;
  std::streambuf* cerr_buffer_;
};

std::unique_ptr<RtMidiOut> sequencer() {
  auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "StormHarbour");
  // With a callback set, RtMidi reports errors to it instead of throwing, which is why the opening
  // below is checked with isPortOpen. The constructor runs before this and can still throw.
  out->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
  return out;
}

}  // namespace

bool midi_port_exists(const std::string& target) {
  const QuietMidi quiet;
  try {
    auto out = sequencer();
    const unsigned count = out->getPortCount();
    for (unsigned i = 0; i < count; ++i)
      if (port_matches(out->getPortName(i), target)) return true;
  } catch (const RtMidiError&) {
  }
  // An error during the search also counts as no such port.
  return false;
}

std::unique_ptr<MidiDevice> open_midi_port(const std::string& target, std::string& message) {
  const QuietMidi quiet;
  std::unique_ptr<MidiDevice> port;
  try {
    auto out = sequencer();
    const unsigned count = out->getPortCount();
    std::vector<std::string> names;
    bool matched = false;
    // A matching port that does not open does not end the search; a later match is tried too.
    for (unsigned i = 0; i < count && !port; ++i) {
      names.push_back(out->getPortName(i));
      if (port_matches(names.back(), target)) {
        matched = true;
        out->openPort(i, "StormHarbour");
        // The move leaves out empty; the loop stops on port before out is used again.
        if (out->isPortOpen()) port = std::make_unique<RtMidiPort>(std::move(out));
      }
    }
    if (!port) {
      std::string known;
      // No port was opened, so the loop ran through them all and names is the full list.
      for (const auto& name : names) known += (known.empty() ? "" : ", ") + name;
      message = cannot_open(target, matched          ? "it would not open"
                                    : names.empty() ? "no MIDI ports"
                                                    : "not among: " + known);
    }
  } catch (const RtMidiError& error) {
    message = cannot_open(target, error.getMessage());
  }
  return port;
}

}  // namespace host::sound
