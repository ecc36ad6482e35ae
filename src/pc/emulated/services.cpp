// The BIOS and DOS services the intro calls: INT 10h's mode set and display
// code, INT 16h's keystroke read and the keyboard buffer, INT 21h's print,
// exit, vectors, time and date.
#include <csetjmp>
#include <cstdio>
#include <mutex>
#include <string>

#include "pc/emulated/cp437.h"
#include "pc/emulated/machine.h"

namespace emulated {

void Machine::set_video_mode(uint8_t mode) {
  char name[16];
  std::snprintf(name, sizeof name, "set mode %02X", mode);
  record_service(name);
  if (host.before_mode_set) host.before_mode_set(mode);
  video_mode = mode;
  if (mode == kVideoModeGraphics) vga.set_mode_11h();
}

uint16_t Machine::keyboard_tail() {
  if (host.keyboard_poll) host.keyboard_poll();
  return keyboard.tail;
}

uint16_t Machine::read_key() {
  record_service("read key");
  // The BIOS waits for a keystroke; time passes meanwhile.
  while (keyboard.empty()) idle();
  return keyboard.take();
}

void Machine::print(const char* text) {
  record_service("print");
  std::string bytes;
  for (const char* c = text; *c != '$'; ++c) bytes += *c;
  printed += bytes;
  if (host.console) host.console(cp437_to_utf8(bytes));
}

void Machine::exit(uint8_t code) {
  record_service("exit");
  exit_code_ = code;
  std::longjmp(exit_point_, 1);
}

FarPointer Machine::get_vector(uint8_t number) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  record_service("get vector " + std::to_string(number));
  return vectors[number];
}

void Machine::set_vector(uint8_t number, FarPointer handler) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  record_service("set vector " + std::to_string(number));
  vectors[number] = handler;
}

// The host's clock never stopped: a request is only recorded.
void Machine::set_time(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths) {
  record_service("set time");
  const bool accepted = hours < 24 && minutes < 60 && seconds < 60 && hundredths < 100;
  clock_requests.push_back({true, {hours, minutes, seconds, hundredths}, {}, accepted});
}

void Machine::set_date(uint16_t year, uint8_t month, uint8_t day) {
  record_service("set date");
  const bool accepted = year >= 1980 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
  clock_requests.push_back({false, {}, {year, month, day}, accepted});
}

}  // namespace emulated
