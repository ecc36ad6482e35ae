/*
 * Runs a program against the emulated devices, on a clock that moves only in advance_to(). Each
 * tick due there passes through deliver_tick() to vector 8, which leads to the program's handler
 * or to the BIOS's. A tick that comes while interrupts are off or the PIC is in service waits in
 * one flag, for interrupts_on() or a later delivery. The lock is recursive because a handler runs
 * with it held and may use ports and vectors itself.
 */
#include "pc/emulated/machine.h"

#include "pc/emulated/binding.h"
#include "pc/emulated/program_image.h"

namespace emulated {

namespace {

// Vectors that name a handler of the running program: an offset into the
// machine's handler list in this segment.
constexpr uint16_t kHandlerSegment = 0xC800;

}  // namespace

// mpu is declared before setup_, so it reads the argument before that is moved from.
Machine::Machine(MachineSetup setup, std::unique_ptr<ProgramExit> program_exit)
    : mpu(setup.mpu401), setup_(std::move(setup)), program_exit_(std::move(program_exit)) {
  vectors_.fill(FarPointer{0xFF53, 0xF000});  // the BIOS's dummy iret
  vectors_[8] = kBiosTimerVector;
}

Machine::~Machine() = default;

int Machine::run(void (*entry)()) {
  restore_program_image();
  // Lives in the frame that the program's exit comes back to, so the former binding returns with
  // it.
  const Binding bound(*this);
  // A program that returns instead of exiting through DOS ends with 0, as
  // a .COM's RET to the PSP's INT 20h does.
  exit_code_ = 0;
  program_exit_->enter(entry);
  return exit_code_;
}

void Machine::end_program(int exit_code) {
  exit_code_ = exit_code;
  program_exit_->leave(exit_code);
  // A ProgramExit never comes back from leave().
  __builtin_unreachable();
}

void Machine::halt() { end_program(kHalted); }

std::optional<TimerRate> Machine::program_timer_rate() const {
  // Divisor 0 counts as the BIOS's rate, so there is no rate of the program's to report.
  if (pit.divisor() == 0) return std::nullopt;
  return TimerRate{pit.count_loaded_at(), pit.period()};
}

void Machine::advance_to(uint64_t time) {
  while (pit.next_tick() <= time) {
    // The clock stands at the tick's own moment during delivery, so the handler's device writes
    // carry that time and not the later target.
    time_ = pit.next_tick();
    pit.tick_raised();
    deliver_tick();
  }
  if (time > time_) time_ = time;
}

void Machine::run_until_next_tick() { advance_to(pit.next_tick()); }

void Machine::idle() {
  if (events_.idle)
    events_.idle();
  else
    run_until_next_tick();
}

void Machine::hold(const std::function<void()>& job) {
  std::lock_guard<std::recursive_mutex> held(lock_);
  job();
}

bool Machine::press_key(uint8_t scan_code, uint8_t character) {
  std::lock_guard<std::recursive_mutex> held(lock_);
  return keyboard.press(scan_code, character);
}

void Machine::deliver_tick() {
  std::lock_guard<std::recursive_mutex> held(lock_);
  if (!interrupts_enabled_ || pic.in_service) {
    // A flag, not a count: three ticks refused in a row bring one delivery.
    tick_pending_ = true;
    return;
  }
  do {
    tick_pending_ = false;
    // The handler has to end this with a command to port 0x20; until then the loop below stops and
    // new ticks stay pending.
    pic.in_service = true;
    interrupts_enabled_ = false;
    run_timer_vector();
    interrupts_enabled_ = true;
    ++ticks_delivered_;
    // A tick that fell due inside the handler comes right after it, once.
  } while (tick_pending_ && !pic.in_service);
}

void Machine::run_timer_vector() {
  const FarPointer vector = vectors_[8];
  if (vector.segment == kHandlerSegment && vector.offset < handlers_.size()) {
    // The handler's calls reach this machine even when a host lets time
    // pass outside run().
    const Binding bound(*this);
    // Taken before the call, since the handler may load a new count.
    program_tick_period_ = pit.period();
    handlers_[vector.offset]();
  } else {
    bios_.timer_interrupt();
  }
}

FarPointer Machine::interrupt_handler(void (*handler)()) {
  // A function already listed keeps its vector; the first one gets C800:0000, the next C800:0001.
  for (size_t i = 0; i < handlers_.size(); ++i)
    if (handlers_[i] == handler) return {static_cast<uint16_t>(i), kHandlerSegment};
  handlers_.push_back(handler);
  return {static_cast<uint16_t>(handlers_.size() - 1), kHandlerSegment};
}

void Machine::set_vector(uint8_t number, FarPointer handler) {
  std::lock_guard<std::recursive_mutex> held(lock_);
  vectors_[number] = handler;
}

void Machine::interrupts_off() {
  // Stays locked until interrupts_on(), which must follow on the same thread; meanwhile other
  // threads wait in hold(), press_key() and tick delivery.
  lock_.lock();
  interrupts_enabled_ = false;
}

void Machine::interrupts_on() {
  interrupts_enabled_ = true;
  // Read while the lock is still held, as another thread may change both afterwards.
  const bool pending = tick_pending_ && !pic.in_service;
  lock_.unlock();
  if (pending) deliver_tick();
}

uint8_t Machine::in8(uint16_t port) {
  uint8_t value = 0xFF;
  if (port >= 0x3C0 && port <= 0x3DA) {
    value = vga.port_read(port);
  } else {
    std::lock_guard<std::recursive_mutex> held(lock_);
    switch (port) {
      case 0x71: value = rtc.read(wall_clock()); break;
      case 0x330: value = mpu.read_data(); break;
      case 0x331: value = mpu.read_status(); break;
      case 0x388: value = opl.status(); break;
      default: break;
    }
  }
  log_port(port, value, false);
  return value;
}

void Machine::out8(uint16_t port, uint8_t value) {
  log_port(port, value, true);
  if (port >= 0x3C0 && port <= 0x3DA) {
    vga.port_write(port, value);
    return;
  }
  std::lock_guard<std::recursive_mutex> held(lock_);
  switch (port) {
    case 0x20: pic.command(value); break;
    case 0x40: pit.count(value, time_); break;
    case 0x43: pit.control(value); break;
    case 0x70: rtc.select(value); break;
    case 0x330:
      // A byte that the MPU-401 does not pass on is neither logged nor heard.
      if (mpu.write_data(value)) {
        if (log_.devices) log_.midi_bytes.push_back({time_, value});
        if (listener_) listener_->midi_byte(time_, value);
      }
      break;
    case 0x331: mpu.write_command(value); break;
    case 0x388: opl.write_index(value); break;
    case 0x389:
      // The data goes to the register chosen through 0x388, so that write must come first.
      if (log_.devices) log_.opl_writes.push_back({time_, opl.index(), value});
      if (listener_) listener_->opl_write(time_, opl.index(), value);
      break;
    default: break;
  }
}

}  // namespace emulated
