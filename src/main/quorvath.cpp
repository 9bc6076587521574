/*
 * Turns runQuorvath's result into the process exit status.
 */
#include "main/commandline.h"

// Bad arguments exit with 0 inside runQuorvath, never returning here.
int main(int argc, char** argv) { return runQuorvath(argc, argv); }
