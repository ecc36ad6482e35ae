// Every variable of the intro is declared PROGRAM_VARIABLE. On a real PC the
// variables simply live in the program's segment. A native host keeps them
// together in one section, so that it can put them back to the values the
// program image holds before each run, as loading the program does.
#pragma once

#if defined(PC_DOS)
#define PROGRAM_VARIABLE
#else
#define PROGRAM_VARIABLE __attribute__((section("intro_variables")))
#endif
