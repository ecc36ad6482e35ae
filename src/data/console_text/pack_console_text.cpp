// pack_console_text INPUT OUTPUT: console_text.txt to console_text_data.cpp.
#include "console_text_packer.h"
#include "pack_output.h"

int main(int argc, char** argv) { return pack::run(argc, argv, console_text::generate); }
