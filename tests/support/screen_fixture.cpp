#include "screen_fixture.h"

#include <QCoroTask>
#include <QTest>

namespace testsupport {

namespace {

QCoro::Task<void> demo(AppState *state)
{
    co_await state->startDemo();
}

QObject *search(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == name)
            return item;
        if (QObject *child = item->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
            return child;
        queue.append(item->childItems());
    }
    return nullptr;
}

} // namespace

ScreenFixture::ScreenFixture(QSize size)
{
    {
        // The agent is switched off before the terminal starts, so no test waits on a connection.
        QSettings seed(_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        seed.setValue(QLatin1String(AppConfig::agentUrlKey), QString());
    }
    _root = std::make_unique<AppRoot>(_dir.filePath(QStringLiteral("settings.ini")));
    if (!_root->start())
        qFatal("The terminal did not start: %s", qPrintable(_root->startupError()));
    // Each fixture keeps its order journals to itself.
    _root->state()->setJournalFolder(_dir.filePath(QStringLiteral("journal")));
    resize(size);
    window()->show();
    if (!QTest::qWaitForWindowExposed(window()))
        qWarning("The window was not exposed");
    settle();
}

ScreenFixture::~ScreenFixture() = default;

void ScreenFixture::resize(QSize size)
{
    window()->resize(size);
    settle();
}

void ScreenFixture::startDemo()
{
    QCoro::waitFor(demo(&state()));
    settle();
}

QObject *ScreenFixture::find(const QString &objectName) const
{
    // The window's root item holds the screens and the overlay; popups declared on the window
    // itself are its children.
    if (QObject *found = search(window()->contentItem(), objectName))
        return found;
    return window()->findChild<QObject *>(objectName);
}

QQuickItem *ScreenFixture::item(const QString &objectName) const
{
    return qobject_cast<QQuickItem *>(find(objectName));
}

bool ScreenFixture::isShown(const QString &objectName) const
{
    QQuickItem *target = item(objectName);
    if (!target)
        return false;
    for (QQuickItem *each = target; each; each = each->parentItem()) {
        if (!each->isVisible())
            return false;
    }
    return target->width() > 0 && target->height() > 0;
}

bool ScreenFixture::tap(const QString &objectName)
{
    if (!isShown(objectName))
        return false;
    QQuickItem *target = item(objectName);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle();
    return true;
}

void ScreenFixture::settle(int milliseconds)
{
    QTest::qWait(milliseconds);
}

QString ScreenFixture::toastText() const
{
    QObject *toast = find(QStringLiteral("toast"));
    if (!toast || !toast->property("visible").toBool())
        return QString();
    return toast->property("message").toString();
}

bool ScreenFixture::toastIsError() const
{
    QObject *toast = find(QStringLiteral("toast"));
    return toast && toast->property("error").toBool();
}

} // namespace testsupport
