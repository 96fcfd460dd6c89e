#pragma once

// A Windows GUI program starts without a console: what it prints (the help, the version, why a
// command line cannot be used) would go nowhere when it is started from a command prompt.
namespace Console {

// Prints into the console of the program that started this one, when there is one and the output
// is not already going somewhere (a pipe, a file). Does nothing where programs always have their
// starter's terminal.
void useStartersConsole();

} // namespace Console
