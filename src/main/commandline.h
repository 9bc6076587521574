// The program's entry: command line, banner, start-up and tear-down.
#ifndef QUORVATH_COMMANDLINE_H
#define QUORVATH_COMMANDLINE_H

int runQuorvath(int argc, char** argv);
[[noreturn]] void WriteParamHelp();

#endif
