/*
 * Prints the text before dos_exit, since control does not come back from there.
 */
#include "frame/console.h"

#include "pc/dos.h"

void print_and_exit(const char* text) {
  pc::dos_print(text);
  pc::dos_exit(0);
}
