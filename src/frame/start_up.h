// Brings every part of the intro up in its fixed order; ends with the timer
// interrupt running.
#pragma once

void start_up();
