#include "host/core/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace host {

namespace {

volatile std::sig_atomic_t g_stop_requested = 0;
volatile std::sig_atomic_t g_stop_signals = 0;

void on_stop_signal(int) {
  g_stop_requested = 1;
  g_stop_signals = g_stop_signals + 1;
}

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write that waits on a stuck reader returns, so the
  // writer can look at the clock.
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal, &action, nullptr);
    sigaddset(&held, signal);
  }
  sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

void ignore_broken_pipes() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

bool take_stop_request() {
  if (!g_stop_requested) return false;
  g_stop_requested = 0;
  return true;
}

int stop_signals_seen() { return g_stop_signals; }

}  // namespace host
