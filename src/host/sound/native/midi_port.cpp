/*
 * Lists the ALSA sequencer's output ports through RtMidi, matches the user's text against them and
 * wraps the chosen one as a MidiDevice. Opening uses one RtMidiOut throughout: it numbers the
 * ports, the choice is an index into that numbering, and the same object opens the port and moves
 * into the device. Until they return, listing and opening replace std::cerr's buffer and ALSA's
 * error handler, both shared by the whole process.
 */
#include "host/sound/native/midi_port.h"

#include <cstring>

#include <cerrno>

#include <unistd.h>

#include <fcntl.h>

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

std::string lower(std::string text) {
  // Only ASCII letters change; the bytes of UTF-8 characters pass through, so accented letters
  // must match in their exact case.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// RtMidi names a port "client:port c:p"; the address is the last word.
MidiPortName split_port_name(const std::string& full) {
  // The last space splits "FLUID Synth (1234):Synth input port (1234:0) 128:0" into the address
  // 128:0 and the name before it.
  const size_t space = full.rfind(' ');
  if (space == std::string::npos) return {"", full};
  return {full.substr(space + 1), full.substr(0, space)};
}

std::string client_of(const std::string& address) { return address.substr(0, address.find(':')); }

std::string cannot_open(const std::string& target, const std::string& why) {
  return "cannot open the MIDI port '" + target + "' (" + one_line(why) + "): no General MIDI output";
}

// Both ALSA and RtMidi print their own complaints to stderr; the caller's
// message says it once.
class QuietMidi {
 public:
  QuietMidi() : cerr_buffer_(std::cerr.rdbuf(swallowed_.rdbuf())) { snd_lib_error_set_handler(silent_alsa); }
  ~QuietMidi() {
    // Put back before `swallowed_` is destroyed, or std::cerr would write to a dead buffer.
    std::cerr.rdbuf(cerr_buffer_);
    snd_lib_error_set_handler(nullptr);
  }
  QuietMidi(const QuietMidi&) = delete;
  QuietMidi& operator=(const QuietMidi&) = delete;

 private:
  // Declared ahead of `cerr_buffer_`, whose initializer already hands this stream's buffer to
  // std::cerr.
  std::ostringstream swallowed_;
  std::streambuf* cerr_buffer_;
};

std::unique_ptr<RtMidiOut> sequencer() {
  auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "StormHarbour");
  // From here on RtMidi reports errors to this callback instead of throwing, so a failed openPort
  // shows only in isPortOpen(); the constructor above can still throw.
  out->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
  return out;
}

}  // namespace

std::vector<MidiPortName> midi_output_ports(std::string& error) {
  const QuietMidi quiet;
  std::vector<MidiPortName> ports;
  try {
    auto out = sequencer();
    const unsigned count = out->getPortCount();
    for (unsigned i = 0; i < count; ++i) ports.push_back(split_port_name(out->getPortName(i)));
  } catch (const RtMidiError&) {
    // In the program's own words: what the device says.
    const int fd = open("/dev/snd/seq", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    // errno is taken at once, before close() or the building of the message can change it.
    const int why = fd < 0 ? errno : 0;
    if (fd >= 0) close(fd);
    error = why != 0 ? std::string("no ALSA sequencer: /dev/snd/seq cannot be opened (") + std::strerror(why) + ")"
                     : "no ALSA sequencer: /dev/snd/seq opens, but the sequencer does not answer";
  }
  return ports;
}

std::optional<size_t> choose_midi_port(const std::vector<MidiPortName>& ports, const std::string& target,
                                       std::string& message) {
  // The whole list is searched for the address first, so 128:0 is not lost to an earlier port
  // whose name contains that text.
  for (size_t i = 0; i < ports.size(); ++i)
    if (ports[i].address == target) return i;
  const std::string wanted = lower(target);
  std::vector<size_t> matches;
  for (size_t i = 0; i < ports.size(); ++i)
    if (lower(ports[i].name).find(wanted) != std::string::npos) matches.push_back(i);
  if (matches.empty()) {
    std::string known;
    for (const auto& port : ports) known += (known.empty() ? "" : ", ") + port.address + " " + port.name;
    message = ports.empty() ? "the sequencer has no MIDI ports" : "no port's name contains it; there are " + known;
    return std::nullopt;
  }
  // Several ports of one device are one choice, its first port; ports of
  // several devices are not.
  for (const size_t i : matches)
    if (client_of(ports[i].address) != client_of(ports[matches.front()].address)) {
      std::string named;
      for (const size_t j : matches) named += (named.empty() ? "" : ", ") + ports[j].address + " " + ports[j].name;
      message = "it is in the names of more than one device: " + named;
      return std::nullopt;
    }
  // Matches at 128:0 and 128:1 share client 128 and give the index of 128:0; matches at 128:0 and
  // 129:0 were refused above.
  return matches.front();
}

std::unique_ptr<MidiDevice> open_midi_port(const std::string& target, std::string& message) {
  // Built first and so destroyed last: an RtMidiOut given up on failure is still closed in
  // silence.
  const QuietMidi quiet;
  std::unique_ptr<MidiDevice> port;
  try {
    auto out = sequencer();
    const unsigned count = out->getPortCount();
    std::vector<MidiPortName> ports;
    for (unsigned i = 0; i < count; ++i) ports.push_back(split_port_name(out->getPortName(i)));
    std::string why;
    const auto chosen = choose_midi_port(ports, target, why);
    if (chosen) {
      out->openPort(static_cast<unsigned>(*chosen), "StormHarbour");
      if (out->isPortOpen())
        port = std::make_unique<RtMidiPort>(std::move(out));
      else
        why = "it would not open";
    }
    if (!port) message = cannot_open(target, why);
  } catch (const RtMidiError& error) {
    message = cannot_open(target, error.getMessage());
  }
  return port;
}

}  // namespace host::sound
