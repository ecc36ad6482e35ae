// Whether the machine can run the intro: enough memory above the program
// and a VGA (or MCGA) as the active display.
#pragma once

bool check_machine();
