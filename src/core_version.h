#pragma once

#include <QString>

// The version of this build, as shown on the settings screen.
QString posVersion();
