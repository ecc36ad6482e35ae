// The emulated PC: exactly the devices the intro touches, a clock in timer
// input cycles, interrupt delivery and port dispatch. The BIOS and DOS
// services are in services.cpp. The machine does no host I/O: what it
// prints and the time its clock shows go through its owner's hooks. One
// machine is current at a time; the intro's calls into pc/ reach it.
#pragma once

#include <array>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "pc/emulated/keyboard.h"
#include "pc/emulated/mpu401.h"
#include "pc/emulated/opl2_port.h"
#include "pc/emulated/pic.h"
#include "pc/emulated/rtc.h"
#include "pc/emulated/timer.h"
#include "pc/emulated/vga.h"
#include "pc/types.h"

namespace emulated {

using pc::FarPointer;

struct PortAccess {
  uint64_t time;
  uint16_t port;
  uint8_t value;
  bool write;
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

constexpr FarPointer kBiosTimerVector{0xFEA5, 0xF000};

// What the machine's owner gives it and hears from it. Every hook may be
// empty.
struct HostHooks {
  // What pc::idle() does; empty: time runs to the next tick (a virtual clock).
  std::function<void()> idle;
  // Before the video mode changes, while the old picture still stands.
  std::function<void(uint8_t new_mode)> before_mode_set;
  // On every read of the keyboard buffer's tail word.
  std::function<void()> keyboard_poll;
  // What DOS prints, already turned into UTF-8; empty: it goes nowhere.
  std::function<void(const std::string&)> console;
  // The date and time the real-time clock shows; empty: kClockAtRest.
  std::function<ClockTime()> wall_clock;
};

// The clock of a machine whose owner gives it no time: the first day DOS
// knows.
constexpr ClockTime kClockAtRest{1980, 1, 1, 0, 0, 0};

// The BIOS video modes the machine models.
constexpr uint8_t kVideoModeText = 0x03;      // 80 x 25 text
constexpr uint8_t kVideoModeGraphics = 0x11;  // 640 x 480, the VGA's planes

class Machine {
 public:
  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Loads the program image afresh and runs `entry` until the program ends
  // through DOS. Returns the exit code.
  int run(void (*entry)());

  // Time, in cycles of the timer's 1,193,182 Hz input clock.
  uint64_t now() const { return time_; }
  // Lets time pass up to `time`, delivering every tick that falls due.
  void advance_to(uint64_t time);
  // Lets time pass up to the next tick and delivers it.
  void run_until_next_tick();
  uint64_t ticks_delivered() const { return ticks_delivered_; }
  // The timer's period, in input clock cycles, when it last reached the
  // program's own handler; the current period before it ever has.
  uint32_t program_tick_period() const { return program_tick_period_ ? program_tick_period_ : pit.period(); }
  bool in_graphics_mode() const { return video_mode == kVideoModeGraphics; }

  HostHooks host;

  // Devices.
  Vga vga;
  Keyboard keyboard;
  Pit pit;
  Pic pic;
  Rtc rtc;
  Opl2Port opl;
  Mpu401 mpu;
  std::array<uint8_t, 65536> work{};

  // Settings a test or host may change before run().
  uint16_t program_segment = 0x0F3C;
  uint8_t display_code = 0x08;  // VGA with analogue colour display

  // What happened, for hosts and tests.
  uint8_t video_mode = 0x03;
  std::string printed;  // the raw code page 437 bytes
  std::vector<ClockRequest> clock_requests;
  std::array<FarPointer, 256> vectors{};
  uint32_t bios_tick_count = 0;
  bool stack_moved = false;
  bool log_ports = false;
  std::vector<PortAccess> port_log;
  // The BIOS and DOS services called, in order ("set mode 11", "set vector
  // 08", ...), with the number of port accesses logged before each.
  struct ServiceCall {
    std::string name;
    size_t port_log_position;
  };
  std::vector<ServiceCall> services;
  void record_service(std::string name) { services.push_back({std::move(name), port_log.size()}); }

  // The one lock between the foreground and a host thread that delivers
  // ticks or renders sound: held while interrupts are off, while a tick
  // runs and while a sound device is touched.
  std::recursive_mutex lock;

  // The interface of pc/, as the intro sees it: the processor and the ports.
  uint8_t in8(uint16_t port);
  void out8(uint16_t port, uint8_t value);
  void interrupts_off();
  void interrupts_on();
  FarPointer interrupt_handler(void (*handler)());
  void idle();

  // The BIOS and DOS services (services.cpp).
  void set_video_mode(uint8_t mode);
  uint16_t read_key();
  uint16_t keyboard_tail();
  void print(const char* text);
  [[noreturn]] void exit(uint8_t code);
  FarPointer get_vector(uint8_t number);
  void set_vector(uint8_t number, FarPointer handler);
  void set_time(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths);
  void set_date(uint16_t year, uint8_t month, uint8_t day);

 private:
  ClockTime wall_clock() const { return host.wall_clock ? host.wall_clock() : kClockAtRest; }
  void deliver_tick();
  void run_timer_vector();
  void log(uint16_t port, uint8_t value, bool write) {
    if (log_ports) port_log.push_back({time_, port, value, write});
  }

  uint64_t time_ = 0;
  std::atomic<uint64_t> ticks_delivered_{0};
  uint32_t program_tick_period_ = 0;
  bool interrupts_enabled_ = true;
  bool tick_pending_ = false;
  std::vector<void (*)()> handlers_;
  std::jmp_buf exit_point_{};
  int exit_code_ = 0;
  bool running_ = false;
};

// The machine the intro's calls reach, or nullptr.
Machine* current_machine();

}  // namespace emulated
