// Ctrl+C and SIGTERM count as a keystroke: the intro then shuts down the way
// it was written to and prints its closing text.
#pragma once

namespace host {

void catch_stop_signals();
// True once a stop signal has come; taking it clears it.
bool take_stop_request();

}  // namespace host
