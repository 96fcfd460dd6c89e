#pragma once

class QQuickWindow;

// Says in the log (pos.ui) which screen the window shows once its first frame is drawn: a start that
// reached the sign-in screen is then told apart from one that stalled, on a counter and in the
// installation check alike.
void logFirstScreen(QQuickWindow *window);
