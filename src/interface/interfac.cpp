// STUB: to be replaced.
#include "interfac.h"
const char* const QUORVATH_VERSION = "1.31";
InterfaceX* theInterface = nullptr;
InterfaceX::InterfaceX() : board(nullptr), reader(nullptr) {}
InterfaceX::~InterfaceX() {}
void InterfaceX::Go() {}
void InterfaceX::StopThinking() {}
void InterfaceX::StartThinking() {}
void InterfaceX::Easy() {}
void InterfaceX::ThinkingLoop() {}
void InterfaceX::GetMove(char*) {}
void InterfaceX::EditMode() {}
void InterfaceX::PrintLegal() {}
void InterfaceX::PrintHelp() {}
void InterfaceX::Test(char*) {}
void InterfaceX::inputLoop() {}
bool InterfaceX::dispatch(char*) { return false; }
void InterfaceX::snapshotBoard(BitBoard*) {}
void* InputThread(void*) { return nullptr; }
bool WordReader::readWord(char*, std::size_t) { return false; }
bool WordReader::readRestOfLine(char*, std::size_t) { return false; }
int leadingInteger(const char*) { return 0; }
