#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Finds the texts that the code hands literally to the translation lookup: Strings::t(...) in C++
// and Tr.t(...) in QML and JavaScript. Texts reached through a variable or built by joining are
// not seen; they are left to the tests of the code that builds them.
namespace TextScanner {

enum class Syntax
{
    Cpp,
    Qml
};

// One literal lookup: the text as the program sees it (escapes decoded, adjacent C++ literals
// joined) and where the call starts.
struct UsedText
{
    QString text;
    QString file;
    int line = 0;
};

// The literal lookups in one file's contents. Comments, other string literals, character
// literals and JavaScript regular expressions are skipped, so a quote inside any of them does not
// throw the reading off.
QList<UsedText> scanSource(const QString &source, Syntax syntax, const QString &file = QString());

// Whether a text reads as a message to a person: it starts with a capital letter, holds at least
// two words and ends as a sentence does (".", "?", "!" or an ellipsis). Labels and names ("Open
// only", "objectName") do not; the messages a screen shows in a toast or a dialog do.
bool readsAsSentence(const QString &text);

// The literals in one file's contents that read as a sentence (see readsAsSentence) and are not
// handed to the lookup there: a message the screens would show in English in every language.
// Adjacent C++ literals are one text.
QList<UsedText> scanSentences(const QString &source, Syntax syntax, const QString &file = QString());

struct TreeScan
{
    QList<UsedText> texts;
    // Sentences the code holds without looking them up (see scanSentences).
    QList<UsedText> sentences;
    int cppFiles = 0;
    int qmlFiles = 0;
    QStringList unreadable;
};

// Every C++ (.cpp, .cc, .h, .hpp) and QML (.qml, .js, .mjs) file under `folder`, walked
// recursively, so files that move or appear are read without a list to keep up to date. File
// names in the result are relative to `base`.
TreeScan scanTree(const QString &folder, const QString &base);

} // namespace TextScanner
