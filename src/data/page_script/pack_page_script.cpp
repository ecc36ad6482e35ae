// pack_page_script INPUT OUTPUT: page_script.txt to page_script_data.cpp.
#include "pack_output.h"
#include "page_script_packer.h"

int main(int argc, char** argv) { return pack::run(argc, argv, page_script::generate); }
