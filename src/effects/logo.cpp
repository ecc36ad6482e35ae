#include "effects/logo.h"

// Scaffolding until the logo lands.
void draw_logo() {}
void round_logo_corners() {}
