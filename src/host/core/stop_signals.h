// Ctrl+C, SIGTERM and SIGHUP (a closed terminal) count as a keystroke: the
// intro then shuts down the way it was written to, prints its closing text
// and the outputs are finished.
#pragma once

namespace host {

// Installs the handlers, then lets through what the launcher held
// (launcher/launcher.cpp): a signal that came meanwhile is taken now.
void catch_stop_signals();
// A write to a closed pipe (standard output into `| head`, a dead encoder)
// fails with EPIPE instead of ending the program. Children get the default
// back.
void ignore_broken_pipes();
// True once a stop signal has come; taking it clears it.
bool take_stop_request();
// How many stop signals have come so far; never cleared.
int stop_signals_seen();

}  // namespace host
