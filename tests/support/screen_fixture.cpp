#include "screen_fixture.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QMutex>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QtQuickTest/quicktest.h>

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

// The handler that was in place before the fixture's: the test library's, which logs and counts
// messages. Every message still goes to it.
QtMessageHandler previousHandler = nullptr;

// QML warnings raised on another thread (the QML loader's, the image reader's) wait here until the
// test's thread can report them.
QMutex pendingMutex;
QStringList pendingWarnings;

void failOnQmlWarning(const QString &message, const char *file, int line)
{
    const QByteArray text = "QML warning: " + message.toUtf8();
    const bool located = file && *file;
    QTest::qFail(text.constData(), located ? file : __FILE__, located ? line : __LINE__);
}

void reportPendingWarnings()
{
    QStringList warnings;
    {
        QMutexLocker lock(&pendingMutex);
        warnings.swap(pendingWarnings);
    }
    for (const QString &warning : warnings)
        failOnQmlWarning(warning, nullptr, 0);
}

void qmlWarningsFail(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    if (!ScreenFixture::isQmlWarning(type, context, message))
        return;
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        failOnQmlWarning(message, context.file, context.line);
    } else {
        QMutexLocker lock(&pendingMutex);
        pendingWarnings.append(message);
    }
}

} // namespace

bool ScreenFixture::isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return false;
    const QByteArrayView category(context.category ? context.category : "");
    if (category == lcScreens().categoryName() || category == "qml" || category == "js"
        || category.startsWith("qt.qml"))
        return true;
    const QByteArrayView file(context.file ? context.file : "");
    if (file.startsWith("qrc:") || file.startsWith("file:") || file.endsWith(".qml"))
        return true;
    // The engine's own errors, also where they come without a file: a location in a QML file, a
    // binding loop, a script error, a value or property the type does not have.
    static const QRegularExpression engineError(QStringLiteral(
        "^(qrc:|file:|<Unknown File>)|\\.qml:\\d+|Binding loop detected|TypeError|ReferenceError|"
        "Cannot read property|Unable to assign|non-existent property|is not a type|"
        "Required property .* was not initialized|QQmlComponent:|QQmlExpression:"));
    return engineError.match(message).hasMatch();
}

ScreenFixture::ScreenFixture(QSize size)
{
    // In place before the screens load, so warnings while they are built count too.
    _previousHandler = qInstallMessageHandler(qmlWarningsFail);
    previousHandler = _previousHandler;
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
    // Tests set the size they need: a window the terminal opened maximised (a first start on a small
    // screen) is brought back to a normal one first.
    window()->showNormal();
    if (!QTest::qWaitForWindowExposed(window()))
        qWarning("The window was not exposed");
    resize(size);
}

ScreenFixture::~ScreenFixture()
{
    // The screens go first, still watched: a warning while they are torn down counts as well.
    _root.reset();
    reportPendingWarnings();
    qInstallMessageHandler(_previousHandler);
    previousHandler = nullptr;
}

void ScreenFixture::resize(QSize size)
{
    window()->resize(size);
    // The platform reports the new size through the event queue.
    if (!QTest::qWaitFor([&] { return window()->contentItem()->size() == QSizeF(size); }))
        qWarning("The window did not take the size %dx%d", size.width(), size.height());
    flush();
}

void ScreenFixture::startDemo()
{
    QCoro::waitFor(demo(&state()));
    flush();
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

void ScreenFixture::type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
}

QMap<QString, QRectF> ScreenFixture::places(const QStringList &objectNames) const
{
    QMap<QString, QRectF> result;
    for (const QString &name : objectNames) {
        const QQuickItem *target = item(name);
        result.insert(name, target ? target->mapRectToScene(QRectF(0, 0, target->width(), target->height())) : QRectF());
    }
    return result;
}

bool ScreenFixture::isShown(const QString &objectName) const
{
    QQuickItem *target = item(objectName);
    if (!target)
        return false;
    // A fully transparent item is drawn as nothing, even where it keeps its room in a layout.
    for (QQuickItem *each = target; each; each = each->parentItem()) {
        if (!each->isVisible() || each->opacity() <= 0)
            return false;
    }
    return target->width() > 0 && target->height() > 0;
}

bool ScreenFixture::isAtRest(const QString &objectName) const
{
    if (!isShown(objectName))
        return false;
    QObject *pages = find(QStringLiteral("pageStack"));
    if (pages && pages->property("busy").toBool())
        return false;
    // The popup whose content holds the item must have finished its opening transition.
    QQuickItem *target = item(objectName);
    const QList<QObject *> objects = window()->findChildren<QObject *>();
    for (QObject *object : objects) {
        if (!object->inherits("QQuickPopup"))
            continue;
        auto *content = object->property("contentItem").value<QQuickItem *>();
        if (content && (content == target || content->isAncestorOf(target)))
            return object->property("opened").toBool();
    }
    return true;
}

bool ScreenFixture::isOpened(const QString &popupName) const
{
    QObject *popup = find(popupName);
    return popup && popup->property("opened").toBool();
}

bool ScreenFixture::isClosed(const QString &popupName) const
{
    QObject *popup = find(popupName);
    return !popup || !popup->property("visible").toBool();
}

bool ScreenFixture::tap(const QString &objectName)
{
    // Where the item is depends on layouts that may still be pending.
    flush();
    if (!isShown(objectName))
        return false;
    QQuickItem *target = item(objectName);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    flush();
    return true;
}

void ScreenFixture::tapAt(QPointF point)
{
    flush();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, point.toPoint());
    flush();
}

void ScreenFixture::flush()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Items lay themselves out (list delegates, positioners, layouts) when the window next polishes
    // them, before its next frame: wait for that frame's polish, not for any amount of time.
    if (QQuickTest::qIsPolishScheduled(window()) && !QQuickTest::qWaitForPolish(window()))
        qWarning("Items of the window are still waiting to be laid out");
    reportPendingWarnings();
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
