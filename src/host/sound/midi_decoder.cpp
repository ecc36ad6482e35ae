/*
 * Collects bytes in message_ and hands it to the sink when its last byte arrives. feed takes the
 * data bytes and passes status bytes to start, which sets the length to wait for; complete
 * delivers and clears. An empty message_ thus means that no message is under way.
 */
#include "host/sound/midi_decoder.h"

namespace host::sound {

namespace {
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kSysExEnd = 0xF7;
constexpr uint8_t kFirstRealTime = 0xF8;
}  // namespace

size_t midi_data_length(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;
    case 0xF0: break;
    default: return 2;
  }
  switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    default: return 0;
  }
}

void MidiDecoder::feed(uint8_t byte) {
  if (byte >= kFirstRealTime) {
    sink_(std::span<const uint8_t>(&byte, 1));
    return;
  }
  if (in_sysex_) {
    if (byte < 0x80) {
      message_.push_back(byte);
      return;
    }
    in_sysex_ = false;
    if (byte == kSysExEnd) {
      message_.push_back(byte);
      complete();
      return;
    }
    // Any other status byte cuts the message short; it is dropped.
    message_.clear();
  }
  // A status byte that cut off a System Exclusive message also comes here and starts its own
  // message.
  if (byte >= 0x80) {
    start(byte);
    return;
  }
  if (message_.empty()) {
    if (running_status_ == 0) return;  // a stray data byte
    // Running status: 90 3C 40 3E 40 gives 90 3C 40, then 90 3E 40 with the status put back in
    // front.
    message_.push_back(running_status_);
    expected_ = midi_data_length(running_status_);
  }
  message_.push_back(byte);
  if (message_.size() == expected_ + 1) complete();
}

void MidiDecoder::start(uint8_t status) {
  message_.clear();
  if (status == kSysExEnd) {  // an end without a start
    running_status_ = 0;
    return;
  }
  message_.push_back(status);
  expected_ = midi_data_length(status);
  if (status < kSysExStart) {
    running_status_ = status;
  } else {
    // Data bytes after a system message are dropped until a new channel status arrives.
    running_status_ = 0;
    // Its expected length is 0, so without the return it would be completed at once as a single
    // byte.
    if (status == kSysExStart) {
      in_sysex_ = true;
      return;
    }
  }
  if (expected_ == 0) complete();
}

void MidiDecoder::complete() {
  sink_(message_);
  message_.clear();
}

}  // namespace host::sound
