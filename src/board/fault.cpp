/*
 * Turns faults into lines for the user, and groups the digits of numbers for messages here and in
 * the program writer.
 */
#include "board/fault.h"

namespace board {

std::string format_fault(const std::string& file, const Fault& fault) {
  std::string where = file + ": ";
  if (fault.line != 0) {
    where += "line " + std::to_string(fault.line);
    // A column is told only along with a line.
    if (fault.column != 0) where += ", column " + std::to_string(fault.column);
    where += ": ";
  }
  return where + fault.message;
}

std::vector<std::string> format_faults(const std::string& file, const std::vector<Fault>& faults, size_t most) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < faults.size() && i < most; ++i) lines.push_back(format_fault(file, faults[i]));
  if (faults.size() > most) {
    const size_t more = faults.size() - most;
    lines.push_back(file + ": and " + with_thousands(more) + (more == 1 ? " more fault" : " more faults"));
  }
  return lines;
}

std::string with_thousands(uint64_t value) {
  std::string digits = std::to_string(value);
  // Works from the right, so the positions still to come stay valid: 1234567 becomes 1234,567,
  // then 1,234,567. Stopping at 3 keeps a comma from the front of 100.
  for (size_t at = digits.size(); at > 3;) {
    at -= 3;
    digits.insert(at, ",");
  }
  return digits;
}

}  // namespace board
