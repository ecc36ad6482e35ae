#include "host/core/stop_signals.h"

#include <csignal>

namespace host {

namespace {

volatile std::sig_atomic_t g_stop_requested = 0;

void on_stop_signal(int) { g_stop_requested = 1; }

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool take_stop_request() {
  if (!g_stop_requested) return false;
  g_stop_requested = 0;
  return true;
}

}  // namespace host
