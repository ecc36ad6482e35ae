// Puts DOS's date and time right after the run, from the real-time clock.
#pragma once

void clock_restore();
