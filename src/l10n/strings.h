#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// Screen texts are written in English; the English text is the key of its translation.
namespace Strings {

// One supported language: its code and its name in its own language (never translated).
struct Language
{
    QString code;
    QString name;
};

// "en", "fa", "ar", in the order they are offered.
const QList<Language> &supportedLanguages();
// True for the code of one of those.
bool isSupported(const QString &code);
// Farsi and Arabic are written right to left.
bool isRightToLeft(const QString &code);

// The process-wide language code that t() reads. Set only by the application state.
QString currentLocale();
void setCurrentLocale(const QString &code);

// The translation table of one language, in table order; empty for a code without one.
const QList<QPair<QString, QString>> &table(const QString &code);

// The text in the current language when a translation exists, else the text unchanged. The lookup
// is exact: case and surrounding blanks count.
QString t(const QString &text);

} // namespace Strings

// The translation lookup for screens. `revision` changes with the language, so a binding that reads
// it (as t() does through the QML wrapper) re-evaluates when the language changes.
class Tr : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QString locale READ locale NOTIFY revisionChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY revisionChanged)

public:
    explicit Tr(QObject *parent = nullptr);

    int revision() const { return _revision; }
    QString locale() const { return Strings::currentLocale(); }
    bool rightToLeft() const { return Strings::isRightToLeft(Strings::currentLocale()); }

    // The translation of a text, for screens: Tr.t("Menu", Tr.revision).
    Q_INVOKABLE QString t(const QString &text, int revision = 0) const;

    // Tells bindings that the language may have changed.
    void refresh();

Q_SIGNALS:
    void revisionChanged();

private:
    int _revision = 0;
};
