#include "console.h"

namespace Console {

void useStartersConsole()
{
    // A program started from a terminal writes to it already.
}

} // namespace Console
