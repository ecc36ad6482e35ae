#include "pc/emulated/machine.h"

#include "pc/emulated/program_image.h"

namespace emulated {

namespace {

Machine* g_current = nullptr;

// Vectors that name a handler of the running program: an offset into the
// machine's handler list in this segment.
constexpr uint16_t kHandlerSegment = 0xC800;

}  // namespace

Machine* current_machine() { return g_current; }

Machine::Machine() {
  vectors.fill(FarPointer{0xFF53, 0xF000});  // the BIOS's dummy iret
  vectors[8] = kBiosTimerVector;
}

Machine::~Machine() {
  if (g_current == this) g_current = nullptr;
}

int Machine::run(void (*entry)()) {
  restore_program_image();
  Machine* const previous = g_current;
  g_current = this;
  running_ = true;
  if (setjmp(exit_point_) == 0) {
    entry();
    // A program that returns instead of exiting through DOS ends with 0,
    // as a .COM's RET to the PSP's INT 20h does.
    exit_code_ = 0;
  }
  running_ = false;
  g_current = previous;
  return exit_code_;
}

void Machine::advance_to(uint64_t time) {
  while (pit.next_tick <= time) {
    time_ = pit.next_tick;
    pit.next_tick += pit.period();
    deliver_tick();
  }
  if (time > time_) time_ = time;
}

void Machine::run_until_next_tick() { advance_to(pit.next_tick); }

void Machine::idle() {
  if (host.idle)
    host.idle();
  else
    run_until_next_tick();
}

void Machine::deliver_tick() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (!interrupts_enabled_ || pic.in_service) {
    tick_pending_ = true;
    return;
  }
  do {
    tick_pending_ = false;
    pic.in_service = true;
    interrupts_enabled_ = false;
    run_timer_vector();
    interrupts_enabled_ = true;
    ++ticks_delivered_;
    // A tick that fell due inside the handler comes right after it, once.
  } while (tick_pending_ && !pic.in_service);
}

void Machine::run_timer_vector() {
  const FarPointer vector = vectors[8];
  if (vector.segment == kHandlerSegment && vector.offset < handlers_.size()) {
    // The handler's calls reach this machine even when a host lets time
    // pass outside run().
    Machine* const previous = g_current;
    g_current = this;
    program_tick_period_ = pit.period();
    handlers_[vector.offset]();
    g_current = previous;
  } else {
    // The BIOS's own handler counts the time of day and acknowledges.
    ++bios_tick_count;
    pic.command(0x20);
  }
}

FarPointer Machine::interrupt_handler(void (*handler)()) {
  for (size_t i = 0; i < handlers_.size(); ++i)
    if (handlers_[i] == handler) return {static_cast<uint16_t>(i), kHandlerSegment};
  handlers_.push_back(handler);
  return {static_cast<uint16_t>(handlers_.size() - 1), kHandlerSegment};
}

void Machine::interrupts_off() {
  lock.lock();
  interrupts_enabled_ = false;
}

void Machine::interrupts_on() {
  interrupts_enabled_ = true;
  const bool pending = tick_pending_ && !pic.in_service;
  lock.unlock();
  if (pending) deliver_tick();
}

uint8_t Machine::in8(uint16_t port) {
  uint8_t value = 0xFF;
  if (port >= 0x3C0 && port <= 0x3DA) {
    value = vga.port_read(port);
  } else {
    std::lock_guard<std::recursive_mutex> hold(lock);
    switch (port) {
      case 0x71: value = rtc.read(wall_clock()); break;
      case 0x330: value = mpu.read_data(); break;
      case 0x331: value = mpu.read_status(); break;
      case 0x388: value = opl.status(); break;
      default: break;
    }
  }
  log(port, value, false);
  return value;
}

void Machine::out8(uint16_t port, uint8_t value) {
  log(port, value, true);
  if (port >= 0x3C0 && port <= 0x3DA) {
    vga.port_write(port, value);
    return;
  }
  std::lock_guard<std::recursive_mutex> hold(lock);
  switch (port) {
    case 0x20: pic.command(value); break;
    case 0x40: pit.count(value, time_); break;
    case 0x43: pit.control(value); break;
    case 0x70: rtc.select(value); break;
    case 0x330: mpu.write_data(value, time_); break;
    case 0x331: mpu.write_command(value); break;
    case 0x388: opl.write_index(value); break;
    case 0x389: opl.write_data(value, time_); break;
    default: break;
  }
}

}  // namespace emulated
