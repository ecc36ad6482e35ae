// Where the intro begins.
#pragma once

extern "C" void intro_main();
