/*
 * Passes the words after the program name to Commands; its result is the exit status.
 */
#include "Commands.h"

#include <iostream>

int main(int argc, char **argv) { return krtusb::Commands(std::cout, std::cerr).run({argv + 1, argv + argc}); }
