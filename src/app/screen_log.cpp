#include "screen_log.h"

#include "logging/log_categories.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

bool showing(QQuickWindow *window, const char *objectName)
{
    // Items declared in the window are the window's children, not its content item's.
    const auto *item = window->findChild<QQuickItem *>(QLatin1String(objectName));
    return item && item->isVisible();
}

} // namespace

void logFirstScreen(QQuickWindow *window)
{
    if (!window)
        return;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window] {
            if (showing(window, "loginPage"))
                qCInfo(lcUi) << "Sign-in screen shown";
            else if (showing(window, "homeShell"))
                qCInfo(lcUi) << "Home shell shown";
            else
                qCWarning(lcUi) << "First frame drawn, but neither the sign-in screen nor the home shell is showing";
        },
        Qt::SingleShotConnection);
    // The first frame may already be drawn (some platforms draw while the window is shown); ask
    // for one more, so the check runs in any case.
    window->update();
}
