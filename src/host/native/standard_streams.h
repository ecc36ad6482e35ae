// Standard input, output and error as the program finds them: closed ones
// are opened on /dev/null before anything else is opened (so no output file
// becomes descriptor 1 or 2 and gets the closing text), and a failed write
// of the machine's console text is kept to be reported at the end.
#pragma once

#include <string>

namespace host {

// Call first of all.
void open_missing_standard_streams();

// The machine's console: the text goes straight to standard output.
void write_console(const std::string& text);
// "cannot write the closing text to standard output: reason", or empty.
std::string console_failure();

}  // namespace host
