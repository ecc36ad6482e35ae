// Hands the machine back to DOS as it expects it and prints the closing text.
#pragma once

[[noreturn]] void shut_down();
