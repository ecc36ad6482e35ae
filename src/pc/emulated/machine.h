// The emulated PC: exactly the devices the intro touches, a clock in timer
// input cycles, interrupt delivery and port dispatch, with the BIOS and DOS
// services as objects of their own. The machine does no host I/O: what DOS
// prints, the time its clock shows and how a program leaves it come from
// what its owner gives it when it is made; what the program does that a
// host paces itself by (its waits, its look at the keyboard, its mode sets)
// and what the sound devices receive go to the owner's hooks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/emulated/bios_services.h"
#include "pc/emulated/device_listener.h"
#include "pc/emulated/dos_services.h"
#include "pc/emulated/keyboard.h"
#include "pc/emulated/machine_log.h"
#include "pc/emulated/mpu401.h"
#include "pc/emulated/opl2_port.h"
#include "pc/emulated/pic.h"
#include "pc/emulated/program_exit.h"
#include "pc/emulated/rtc.h"
#include "pc/emulated/timer.h"
#include "pc/emulated/vga.h"
#include "pc/types.h"

namespace emulated {

using pc::FarPointer;

constexpr FarPointer kBiosTimerVector{0xFEA5, 0xF000};

// The clock of a machine whose owner gives it no time: the first day DOS
// knows.
constexpr ClockTime kClockAtRest{1980, 1, 1, 0, 0, 0};

// What the machine is, given when it is made.
struct MachineSetup {
  bool mpu401 = false;               // an MPU-401 (and a MIDI device) at 0x330
  uint16_t program_segment = 0x0F3C;  // where DOS loaded the program
  uint8_t display_code = 0x08;        // VGA with analogue colour display
  // What DOS prints, already turned into UTF-8; empty: it goes nowhere.
  std::function<void(const std::string&)> console;
  // The date and time the real-time clock shows; empty: kClockAtRest.
  std::function<ClockTime()> wall_clock;
};

// What the program does that its owner paces a run by. Every hook may be
// empty.
struct MachineEvents {
  // pc::idle(): the program waits (its frame wait, the BIOS's key wait);
  // empty: time runs to the next tick.
  std::function<void()> idle;
  // The program reads the keyboard buffer's tail word.
  std::function<void()> keyboard_look;
  // Before the video mode changes, while the old picture still stands.
  std::function<void(uint8_t new_mode)> before_mode_set;
};

// The program's own timer rate, once it has set one: when the count was
// loaded (its first tick is one period later) and the period.
struct TimerRate {
  uint64_t loaded_at;
  uint32_t period;
};

class Machine {
 public:
  // The native machine: a program leaves through a long jump.
  explicit Machine(MachineSetup setup = {});
  Machine(MachineSetup setup, std::unique_ptr<ProgramExit> program_exit);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Loads the program image afresh and runs `entry` until the program ends
  // through DOS. Returns its exit code, or kHalted.
  int run(void (*entry)());
  // From inside run() (a hook on the program's side): ends the program at
  // once, as switching the PC off would.
  [[noreturn]] void halt();

  const MachineSetup& setup() const { return setup_; }
  void set_events(MachineEvents events) { events_ = std::move(events); }
  const MachineEvents& events() const { return events_; }
  // Who hears the sound devices; nullptr: nobody.
  void set_device_listener(DeviceListener* listener) { listener_ = listener; }

  // Time, in cycles of the timer's 1,193,182 Hz input clock.
  uint64_t now() const { return time_; }
  // When the timer next raises its interrupt.
  uint64_t next_tick_time() const { return pit.next_tick(); }
  // Lets time pass up to `time`, delivering every tick that falls due.
  void advance_to(uint64_t time);
  // Lets time pass up to the next tick and delivers it.
  void run_until_next_tick();
  uint64_t ticks_delivered() const { return ticks_delivered_; }
  // The timer's period, in input clock cycles, when it last reached the
  // program's own handler; the current period before it ever has.
  uint32_t program_tick_period() const { return program_tick_period_ ? program_tick_period_ : pit.period(); }
  // The rate the program set its timer to, away from the BIOS's.
  std::optional<TimerRate> program_timer_rate() const;

  // A thread of the owner's other than the one running the program (an
  // audio callback that lets time pass, a key from an event thread): runs
  // `job` with the machine held still, so that no port access, tick or
  // device write of the program's happens meanwhile.
  void hold(const std::function<void()>& job);
  // A keystroke as the BIOS's keyboard handler stores it; false when the
  // buffer keeps nothing (a modifier key, or no room).
  bool press_key(uint8_t scan_code, uint8_t character);

  bool has_mpu401() const { return mpu.fitted(); }
  bool in_graphics_mode() const { return bios_.video_mode() == kVideoModeGraphics; }
  uint8_t video_mode() const { return bios_.video_mode(); }
  void render(Picture& picture) const { vga.render(picture); }
  // The memory a test build dumps: one video plane, and the work segment.
  std::span<const uint8_t> plane(int index) const { return vga.planes[static_cast<size_t>(index)]; }
  std::span<const uint8_t> work_segment() const { return work; }
  FarPointer vector(uint8_t number) const { return vectors_[number]; }
  uint32_t bios_time_of_day_ticks() const { return bios_.time_of_day_ticks(); }

  // What a test watches (machine_log.h).
  MachineLog& log() { return log_; }
  const MachineLog& log() const { return log_; }

  // The devices, for tests that look at the hardware itself; a host asks
  // the named calls above.
  Vga vga;
  Keyboard keyboard;
  Pit pit;
  Pic pic;
  Rtc rtc;
  Opl2Port opl;
  Mpu401 mpu;
  std::array<uint8_t, 65536> work{};

  // The interface of pc/, as the intro sees it (binding.h, pc_binding.cpp).
  uint8_t in8(uint16_t port);
  void out8(uint16_t port, uint8_t value);
  void interrupts_off();
  void interrupts_on();
  FarPointer interrupt_handler(void (*handler)());
  void idle();
  BiosServices& bios() { return bios_; }
  DosServices& dos() { return dos_; }

  // For the services.
  void set_vector(uint8_t number, FarPointer handler);
  [[noreturn]] void end_program(int exit_code);

 private:
  ClockTime wall_clock() const { return setup_.wall_clock ? setup_.wall_clock() : kClockAtRest; }
  void deliver_tick();
  void run_timer_vector();
  void log_port(uint16_t port, uint8_t value, bool write) {
    if (log_.ports) log_.port_log.push_back({time_, port, value, write});
  }

  MachineSetup setup_;
  std::unique_ptr<ProgramExit> program_exit_;
  MachineEvents events_;
  DeviceListener* listener_ = nullptr;
  BiosServices bios_{*this};
  DosServices dos_{*this};
  MachineLog log_;
  std::array<FarPointer, 256> vectors_{};

  // Held while interrupts are off, while a tick runs, while a device is
  // touched and while an owner's thread holds the machine.
  std::recursive_mutex lock_;
  uint64_t time_ = 0;
  std::atomic<uint64_t> ticks_delivered_{0};
  uint32_t program_tick_period_ = 0;
  bool interrupts_enabled_ = true;
  bool tick_pending_ = false;
  std::vector<void (*)()> handlers_;
  int exit_code_ = 0;
};

}  // namespace emulated
