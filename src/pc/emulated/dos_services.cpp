/*
 * Carries out DOS calls against the machine: each is logged by name, then acts on the printed
 * text, the vector table, the clock requests or the program's exit. Text goes two ways, unchanged
 * into the log and converted to the console.
 */
#include "pc/emulated/dos_services.h"

#include <string>

#include "pc/emulated/cp437.h"
#include "pc/emulated/machine.h"

namespace emulated {

void DosServices::print(const char* text) {
  machine_.log().service("print");
  std::string bytes;
  // The text must contain a '$', which ends the loop and is not copied itself.
  for (const char* c = text; *c != '$'; ++c) bytes += *c;
  machine_.log().printed += bytes;
  if (machine_.setup().console) machine_.setup().console(cp437_to_utf8(bytes));
}

void DosServices::exit(uint8_t code) {
  machine_.log().service("exit");
  machine_.end_program(code);
}

pc::FarPointer DosServices::get_vector(uint8_t number) {
  machine_.log().service("get vector " + std::to_string(number));
  return machine_.vector(number);
}

void DosServices::set_vector(uint8_t number, pc::FarPointer handler) {
  machine_.log().service("set vector " + std::to_string(number));
  machine_.set_vector(number, handler);
}

void DosServices::set_time(uint8_t hours, uint8_t minutes, uint8_t seconds, uint8_t hundredths) {
  machine_.log().service("set time");
  // 23:59:59.99 is accepted and 24:00:00.00 is not; a refused request is recorded too, with the
  // flag false.
  const bool accepted = hours < 24 && minutes < 60 && seconds < 60 && hundredths < 100;
  machine_.log().clock_requests.push_back({true, {hours, minutes, seconds, hundredths}, {}, accepted});
}

void DosServices::set_date(uint16_t year, uint8_t month, uint8_t day) {
  machine_.log().service("set date");
  const bool accepted = year >= 1980 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
  machine_.log().clock_requests.push_back({false, {}, {year, month, day}, accepted});
}

}  // namespace emulated
