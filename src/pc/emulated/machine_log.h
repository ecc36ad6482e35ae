// What a test watches on the machine, as a logic analyser on a real PC
// would: port accesses, the BIOS and DOS services called, the sound devices'
// streams, what DOS printed and what it was asked about the clock. Nothing
// in the machine reads it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/emulated/mpu401.h"
#include "pc/emulated/opl2_port.h"

namespace emulated {

struct PortAccess {
  uint64_t time;
  uint16_t port;
  uint8_t value;
  bool write;
};

// A BIOS or DOS service ("set mode 11", "set vector 8", ...), with the
// number of port accesses logged before it.
struct ServiceCall {
  std::string name;
  size_t port_log_position;
};

struct TimeRequest {
  uint8_t hours, minutes, seconds, hundredths;
};
struct DateRequest {
  uint16_t year;
  uint8_t month, day;
};

// What DOS did with a set-date or set-time request, in the order they came.
struct ClockRequest {
  bool is_time;
  TimeRequest time;
  DateRequest date;
  bool accepted;  // DOS takes years 1980 to 2099 and real times only
};

struct MachineLog {
  // What to keep: the port accesses, and the two sound devices' streams.
  bool ports = false;
  bool devices = false;

  std::vector<PortAccess> port_log;
  std::vector<OplWrite> opl_writes;
  std::vector<MidiByte> midi_bytes;
  std::vector<ServiceCall> services;
  std::string printed;  // the raw code page 437 bytes
  std::vector<ClockRequest> clock_requests;
  bool stack_moved = false;

  void service(std::string name) { services.push_back({std::move(name), port_log.size()}); }
};

}  // namespace emulated
