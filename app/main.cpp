/*
 * Hands the command line to TovarelMain and returns its result as the exit code.
 */
#include "app/TovProgram.h"

int main(int argc, char** argv) { return TovarelMain(argc, argv); }
