// Compiled into every test program and every helper a test starts: before anything runs, the
// terminal's files go to a folder of the build tree that belongs to this program alone, never to
// the user's profile. Windows ignores the XDG variables the Linux runs also set, so the folder is
// set in the program itself.
#include "config/app_paths.h"

#include <QCoreApplication>

namespace {

void useTestHome()
{
    AppPaths::setRoot(QStringLiteral(POS_TEST_HOME));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useTestHome)
