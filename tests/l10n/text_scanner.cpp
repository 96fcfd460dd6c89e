/*
 * Reads C++ and QML or JavaScript source as text and finds the string literals handed to the
 * translation lookup, plus literals that read like messages but bypass it. A Lexer turns the
 * source into tokens, and lookups() matches the call pattern among them. scanSource() returns
 * those matches, while scanSentences() uses their token spans to leave them out of its own result.
 * scanTree() runs both scans on each readable source file under a folder. Nothing is preprocessed
 * or evaluated, so code inside an inactive #if counts like any other.
 */
#include "text_scanner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace TextScanner {

namespace {

enum class Kind
{
    Identifier,
    Number,
    String,
    Character,
    Template,
    Regex,
    Punct
};

// Lexer::push() fills this as an aggregate in the order kind, text, fixed, line, so reordering the
// members means changing push() too. Character tokens carry no text.
struct Token
{
    Kind kind = Kind::Punct;
    // The name of an identifier, the characters of a punctuator, the decoded value of a string.
    QString text;
    // A template literal without ${...} is one fixed text; one with substitutions is not.
    bool fixed = true;
    // One-based line on which the token starts, also for a string or template that runs over
    // several lines.
    int line = 0;
};

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The result -1 for anything but a hex digit is what readHex() uses as its stop test. For 'c' the
// sum is 'c' - 'a' + 10 = 12.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

void appendCodePoint(QString &out, char32_t codePoint)
{
    if (codePoint <= 0xFFFF)
        out += QChar(char16_t(codePoint));
    else
        out += QString::fromUcs4(&codePoint, 1);
}

// Splits one file into tokens, the way the compiler or the QML engine would, as far as finding
// calls and their string arguments needs.
class Lexer
{
public:
    Lexer(const QString &source, Syntax syntax)
        : _s(source)
        , _syntax(syntax)
    {}

    // Every branch has to move _i forward, or the loop would not end. The reading methods start
    // with _i on the first character of their token. An unclosed construct may leave _i beyond the
    // end, which is why positions are tested with < and not for equality with the size.
    QList<Token> run()
    {
        while (_i < _s.size()) {
            const QChar c = _s.at(_i);
            if (c == QLatin1Char('\n')) {
                ++_line;
                ++_i;
            } else if (c.isSpace()) {
                ++_i;
            } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
                // Comments are tested before regular expressions, because both begin with a slash.
                // The line break itself is left for the first branch to count.
                while (_i < _s.size() && _s.at(_i) != QLatin1Char('\n'))
                    ++_i;
            } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('*')) {
                skipBlockComment();
            } else if (_syntax == Syntax::Qml && c == QLatin1Char('/') && regexMayStart()) {
                readRegex();
            } else if (c == QLatin1Char('"')) {
                readString(QLatin1Char('"'), false);
            } else if (c == QLatin1Char('\'')) {
                if (_syntax == Syntax::Qml)
                    readString(QLatin1Char('\''), false);
                else
                    readCharacter();
            } else if (c == QLatin1Char('`') && _syntax == Syntax::Qml) {
                readTemplate();
            } else if (isIdentifierStart(c)) {
                readIdentifier();
            } else if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit())) {
                // The digit test after the dot keeps .5 a number while the dot in Tr.t stays a
                // punctuator, as lookups() expects.
                readNumber();
            } else if (_syntax == Syntax::Cpp && c == QLatin1Char(':') && peek(1) == QLatin1Char(':')) {
                // The C++ scope operator is one token because the matching code compares with "::"
                // as a whole. Other punctuators come out one character at a time, so -> is two
                // tokens.
                push(Kind::Punct, QStringLiteral("::"));
                _i += 2;
            } else {
                push(Kind::Punct, QString(c));
                ++_i;
            }
        }
        return _tokens;
    }

private:
    // Past the end this gives a null QChar, which is neither a digit nor any of the characters it
    // is compared with, so callers need no bounds check of their own.
    QChar peek(qsizetype ahead) const { return _i + ahead < _s.size() ? _s.at(_i + ahead) : QChar(); }

    // A negative line stands for the current one. Strings and templates pass the line they began
    // on, since _line may have moved on by the time they are pushed.
    void push(Kind kind, const QString &text, int line = -1, bool fixed = true)
    {
        _tokens.append(Token{kind, text, fixed, line < 0 ? _line : line});
    }

    void skipBlockComment()
    {
        _i += 2;
        while (_i < _s.size() && !(_s.at(_i) == QLatin1Char('*') && peek(1) == QLatin1Char('/'))) {
            if (_s.at(_i) == QLatin1Char('\n'))
                ++_line;
            ++_i;
        }
        _i += 2;
    }

    // In JavaScript a slash starts a regular expression where a value is expected and divides
    // where one has just ended.
    bool regexMayStart() const
    {
        // No value has ended yet at the start of the source, so there is nothing to divide.
        if (_tokens.isEmpty())
            return true;
        const Token &last = _tokens.constLast();
        switch (last.kind) {
        case Kind::Punct:
            // In (a) / 2 and list[0] / 2 the slash divides, while after "=", "(" or "," a value is
            // still to come.
            return last.text != QLatin1String(")") && last.text != QLatin1String("]");
        case Kind::Identifier: {
            // These words are lexed as identifiers but are followed by a value: return /x/ holds a
            // regular expression, total / 2 a division.
            static const QStringList keywords{
                QStringLiteral("return"), QStringLiteral("typeof"), QStringLiteral("instanceof"),
                QStringLiteral("in"),     QStringLiteral("of"),     QStringLiteral("new"),
                QStringLiteral("delete"), QStringLiteral("void"),   QStringLiteral("throw"),
                QStringLiteral("case"),   QStringLiteral("do"),     QStringLiteral("else"),
                QStringLiteral("yield"),  QStringLiteral("await")};
            return keywords.contains(last.text);
        }
        default:
            // Numbers, strings, templates and regular expressions are finished values, so a slash
            // behind one divides.
            return false;
        }
    }

    void readRegex()
    {
        // Remembered so that the reading can be undone if the line ends before a closing slash.
        const qsizetype start = _i;
        ++_i;
        // Within square brackets a slash is an ordinary character: /[/"]+/ ends at its last slash,
        // and its quote opens no string.
        bool inClass = false;
        while (_i < _s.size()) {
            const QChar c = _s.at(_i);
            if (c == QLatin1Char('\n')) {
                // Not a regular expression after all: a lone slash.
                _i = start + 1;
                push(Kind::Punct, QStringLiteral("/"));
                return;
            }
            if (c == QLatin1Char('\\')) {
                // The escaped character is passed together with its backslash, so \/ does not
                // close the expression and \[ does not open a class.
                _i += 2;
                continue;
            }
            if (c == QLatin1Char('['))
                inClass = true;
            else if (c == QLatin1Char(']'))
                inClass = false;
            else if (c == QLatin1Char('/') && !inClass)
                break;
            ++_i;
        }
        ++_i;
        // Trailing flags such as g or i are part of the literal; left behind, they would become an
        // identifier token.
        while (_i < _s.size() && isIdentifierPart(_s.at(_i)))
            ++_i;
        push(Kind::Regex, _s.mid(start, _i - start));
    }

    void readIdentifier()
    {
        const qsizetype start = _i;
        while (_i < _s.size() && isIdentifierPart(_s.at(_i)))
            ++_i;
        const QString name = _s.mid(start, _i - start);
        if (_syntax == Syntax::Cpp && _i < _s.size()) {
            // A prefix counts only when the quote follows it directly; otherwise u or L is an
            // ordinary name. No token is pushed for the prefix, so cppStrings() sees u"a" u"b" as
            // neighbours.
            static const QStringList prefixes{QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"),
                                              QStringLiteral("L")};
            static const QStringList rawPrefixes{QStringLiteral("R"), QStringLiteral("u8R"),
                                                 QStringLiteral("uR"), QStringLiteral("UR"),
                                                 QStringLiteral("LR")};
            const QChar next = _s.at(_i);
            if (next == QLatin1Char('"') && (prefixes.contains(name) || rawPrefixes.contains(name))) {
                readString(QLatin1Char('"'), rawPrefixes.contains(name));
                return;
            }
            if (next == QLatin1Char('\'') && prefixes.contains(name)) {
                readCharacter();
                return;
            }
        }
        push(Kind::Identifier, name);
    }

    // Numbers may hold letters (0x1F, 1e-3f), and in C++ quote marks as digit separators (1'000).
    void readNumber()
    {
        // The digit separator has to be consumed here. In 1'000 a leftover quote would start a
        // character literal and swallow code up to the next quote or line break.
        const qsizetype start = _i;
        while (_i < _s.size()) {
            const QChar c = _s.at(_i);
            // A sign belongs to the number only straight after an exponent letter: 1e-3f is one
            // token, 1-3 is three.
            const QChar previous = _i > start ? _s.at(_i - 1).toLower() : QChar();
            if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'))
                ++_i;
            else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) &&
                     (previous == QLatin1Char('e') || previous == QLatin1Char('p')))
                ++_i;
            else if (_syntax == Syntax::Cpp && c == QLatin1Char('\'') && peek(1).isLetterOrNumber())
                ++_i;
            else
                break;
        }
        push(Kind::Number, _s.mid(start, _i - start));
    }

    void readCharacter()
    {
        // A backslash takes the next character with it, so '\'' ends at its third quote and not at
        // its second.
        ++_i;
        while (_i < _s.size() && _s.at(_i) != QLatin1Char('\'') && _s.at(_i) != QLatin1Char('\n'))
            _i += _s.at(_i) == QLatin1Char('\\') ? 2 : 1;
        // An unclosed literal ends at the line break, which is left for the main loop to count.
        if (_i < _s.size() && _s.at(_i) == QLatin1Char('\''))
            ++_i;
        push(Kind::Character, QString());
    }

    // _i is on the opening quote.
    void readString(QChar quote, bool raw)
    {
        const int line = _line;
        QString value;
        ++_i;
        if (raw) {
            // The text before the parenthesis is the delimiter. In R"x(a)b)x" it is x, the end
            // mark is )x" and the value is a)b, with backslashes kept as they are.
            const qsizetype open = _s.indexOf(QLatin1Char('('), _i);
            if (open < 0) {
                // Without an opening parenthesis the rest of the source is passed over and no
                // token is pushed.
                _i = _s.size();
                return;
            }
            const QString end = QLatin1Char(')') + _s.mid(_i, open - _i) + QLatin1Char('"');
            const qsizetype close = _s.indexOf(end, open + 1);
            const qsizetype stop = close < 0 ? _s.size() : close;
            value = _s.mid(open + 1, stop - open - 1);
            // Raw strings may span lines, and run() never sees the breaks inside them, so they are
            // counted here.
            _line += int(value.count(QLatin1Char('\n')));
            _i = close < 0 ? _s.size() : close + end.size();
        } else {
            // An ordinary string stops at a line break, which limits the effect of an unclosed
            // quote to its own line.
            while (_i < _s.size() && _s.at(_i) != quote && _s.at(_i) != QLatin1Char('\n')) {
                if (_s.at(_i) == QLatin1Char('\\')) {
                    ++_i;
                    readEscape(value);
                } else {
                    value += _s.at(_i++);
                }
            }
            if (_i < _s.size() && _s.at(_i) == quote)
                ++_i;
        }
        // A user-defined literal suffix (_s, _L1) belongs to the string.
        if (_syntax == Syntax::Cpp) {
            // Left behind, the _s of u"Menu"_s would be an identifier between the string and the
            // closing parenthesis, and endsArgument() would refuse the call.
            while (_i < _s.size() && isIdentifierPart(_s.at(_i)))
                ++_i;
        }
        push(Kind::String, value, line);
    }

    void readTemplate()
    {
        const int line = _line;
        QString value;
        bool fixed = true;
        ++_i;
        while (_i < _s.size() && _s.at(_i) != QLatin1Char('`')) {
            const QChar c = _s.at(_i);
            if (c == QLatin1Char('\\')) {
                ++_i;
                readEscape(value);
            } else if (c == QLatin1Char('$') && peek(1) == QLatin1Char('{')) {
                // The text now depends on the running program, so lookups() and scanSentences()
                // both pass over the token.
                fixed = false;
                int depth = 0;
                do {
                    if (_s.at(_i) == QLatin1Char('{'))
                        ++depth;
                    else if (_s.at(_i) == QLatin1Char('}'))
                        --depth;
                    else if (_s.at(_i) == QLatin1Char('\n'))
                        ++_line;
                    ++_i;
                } while (_i < _s.size() && depth > 0);
            } else {
                if (c == QLatin1Char('\n'))
                    ++_line;
                value += c;
                ++_i;
            }
        }
        ++_i;
        push(Kind::Template, value, line, fixed);
    }

    // Reads up to `most` hex digits (at least one); -1 when there is none.
    qint64 readHex(int most)
    {
        // Staying at -1 until a digit is read tells "no digits" from the value 0. For 1F the steps
        // are 1, then 1 * 16 + 15 = 31. Callers ask for at most 8 digits, so the result fits a
        // char32_t.
        qint64 value = -1;
        for (int n = 0; n < most && _i < _s.size() && hexValue(_s.at(_i)) >= 0; ++n, ++_i)
            value = (value < 0 ? 0 : value * 16) + hexValue(_s.at(_i));
        return value;
    }

    // _i is just after the backslash.
    void readEscape(QString &out)
    {
        if (_i >= _s.size())
            return;
        const QChar c = _s.at(_i++);
        switch (c.unicode()) {
        case 'n':
            out += QLatin1Char('\n');
            return;
        case 't':
            out += QLatin1Char('\t');
            return;
        case 'r':
            out += QLatin1Char('\r');
            return;
        case 'b':
            out += QChar(0x08);
            return;
        case 'f':
            out += QChar(0x0C);
            return;
        case 'v':
            out += QChar(0x0B);
            return;
        // A Windows line end is two characters; both are consumed, but the line is counted once.
        case '\r':
            // A backslash before a line break joins the lines.
            if (_i < _s.size() && _s.at(_i) == QLatin1Char('\n'))
                ++_i;
            ++_line;
            return;
        case '\n':
            ++_line;
            return;
        case 'x': {
            // In QML "\x41B" is the letter A followed by B, because the escape takes two digits;
            // in C++ the B is read as a further digit.
            const qint64 value = readHex(_syntax == Syntax::Qml ? 2 : 8);
            if (value >= 0)
                appendCodePoint(out, char32_t(value));
            return;
        }
        case 'u': {
            if (_syntax == Syntax::Qml && _i < _s.size() && _s.at(_i) == QLatin1Char('{')) {
                ++_i;
                const qint64 value = readHex(6);
                if (_i < _s.size() && _s.at(_i) == QLatin1Char('}'))
                    ++_i;
                if (value >= 0)
                    appendCodePoint(out, char32_t(value));
                return;
            }
            const qint64 value = readHex(4);
            if (value >= 0)
                appendCodePoint(out, char32_t(value));
            return;
        }
        case 'U':
            // \U and \a have a meaning in C++ only. In QML they leave the switch and add the bare
            // letter at the end of the method.
            if (_syntax == Syntax::Cpp) {
                const qint64 value = readHex(8);
                if (value >= 0)
                    appendCodePoint(out, char32_t(value));
                return;
            }
            break;
        case 'a':
            if (_syntax == Syntax::Cpp) {
                out += QChar(0x07);
                return;
            }
            break;
        default:
            break;
        }
        if (c >= QLatin1Char('0') && c <= QLatin1Char('7') &&
            (_syntax == Syntax::Cpp || !(peek(0) >= QLatin1Char('0') && peek(0) <= QLatin1Char('9')))) {
            // C++ octal (up to three digits); in JavaScript only \0 is allowed here.
            char32_t value = c.unicode() - '0';
            // For \101 the value goes from 1 to 1 * 8 + 0 = 8 and then to 8 * 8 + 1 = 65, the
            // letter A. The count starts at 1 because c already was the first digit.
            for (int n = 1; _syntax == Syntax::Cpp && n < 3 && peek(0) >= QLatin1Char('0') &&
                            peek(0) <= QLatin1Char('7');
                 ++n)
                value = value * 8 + (_s.at(_i++).unicode() - '0');
            appendCodePoint(out, value);
            return;
        }
        // \" \' \\ \? \/ and any other escaped character stand for themselves.
        out += c;
    }

    // A reference, not a copy: the source string has to outlive the Lexer.
    const QString &_s;
    const Syntax _syntax;
    qsizetype _i = 0;
    int _line = 1;
    QList<Token> _tokens;
};

bool isPunct(const QList<Token> &tokens, qsizetype at, QLatin1String text)
{
    // A position past the end is simply no match, so callers can look ahead freely.
    return at < tokens.size() && tokens.at(at).kind == Kind::Punct && tokens.at(at).text == text;
}

bool isIdentifier(const QList<Token> &tokens, qsizetype at, QLatin1String name)
{
    return at < tokens.size() && tokens.at(at).kind == Kind::Identifier && tokens.at(at).text == name;
}

// An argument ends at the call's closing parenthesis or, for Tr.t(text, revision), at a comma.
bool endsArgument(const QList<Token> &tokens, qsizetype at)
{
    // In Strings::t("Total " + sum) the token after the literal is a plus sign, so the call is not
    // reported as a fixed text.
    return isPunct(tokens, at, QLatin1String(")")) || isPunct(tokens, at, QLatin1String(","));
}

// One or more adjacent C++ string literals, which the compiler joins.
std::optional<QString> cppStrings(const QList<Token> &tokens, qsizetype &at)
{
    // No value means there is no literal here; an empty literal still gives a value, the empty
    // string.
    if (at >= tokens.size() || tokens.at(at).kind != Kind::String)
        return std::nullopt;
    QString value;
    while (at < tokens.size() && tokens.at(at).kind == Kind::String)
        value += tokens.at(at++).text;
    return value;
}

// The literal text of a C++ argument: "..." (with any prefix or suffix such as u"..."_s),
// QStringLiteral("..."), QLatin1String("..."), QString::fromUtf8("...") and the like. Anything
// else is not a literal.
std::optional<QString> cppLiteralArgument(const QList<Token> &tokens, qsizetype &at)
{
    static const QStringList wrappers{QStringLiteral("QStringLiteral"),    QStringLiteral("QLatin1String"),
                                      QStringLiteral("QLatin1StringView"), QStringLiteral("QString"),
                                      QStringLiteral("QStringView"),       QStringLiteral("QUtf8StringView"),
                                      QStringLiteral("QAnyStringView")};
    static const QStringList factories{QStringLiteral("fromUtf8"), QStringLiteral("fromLatin1"),
                                       QStringLiteral("fromLocal8Bit")};
    // Works on a copy, so the caller's position moves only when a whole argument was recognised.
    qsizetype k = at;
    if (k < tokens.size() && tokens.at(k).kind == Kind::String) {
        auto value = cppStrings(tokens, k);
        at = k;
        return value;
    }
    if (k >= tokens.size() || tokens.at(k).kind != Kind::Identifier)
        return std::nullopt;
    // QString fits both forms: QString::fromUtf8("x") skips three tokens, QString("x") one.
    // QString::number(5) takes the second branch and then fails, because "::" stands where the
    // parenthesis should be.
    if (isIdentifier(tokens, k, QLatin1String("QString")) && isPunct(tokens, k + 1, QLatin1String("::")) &&
        k + 2 < tokens.size() && factories.contains(tokens.at(k + 2).text))
        k += 3;
    else if (wrappers.contains(tokens.at(k).text))
        k += 1;
    else
        return std::nullopt;
    if (!isPunct(tokens, k, QLatin1String("(")))
        return std::nullopt;
    ++k;
    auto value = cppStrings(tokens, k);
    if (!value || !isPunct(tokens, k, QLatin1String(")")))
        return std::nullopt;
    // Continues behind the wrapper's own parenthesis. For QString("%1").arg(n) that is the dot,
    // which endsArgument() then refuses.
    at = k + 1;
    return value;
}

} // namespace

namespace {

// One literal lookup among the tokens: its text and the tokens its argument spans.
struct Lookup
{
    UsedText use;
    // Both ends are inclusive and cover a wrapper with its parentheses. If a source starts with
    // Strings::t(QStringLiteral("Menu")), the span is tokens 4 to 7.
    qsizetype first = 0;
    qsizetype last = 0;
};

QList<Lookup> lookups(const QList<Token> &tokens, Syntax syntax, const QString &file)
{
    QList<Lookup> found;
    for (qsizetype i = 0; i + 3 < tokens.size(); ++i) {
        // The first token of the argument. It may lie just past the end of the list, which the
        // code below checks before reading.
        qsizetype at = i + 4;
        std::optional<QString> text;
        if (syntax == Syntax::Cpp) {
            if (!isIdentifier(tokens, i, QLatin1String("Strings")) ||
                !isPunct(tokens, i + 1, QLatin1String("::")) ||
                !isIdentifier(tokens, i + 2, QLatin1String("t")) ||
                !isPunct(tokens, i + 3, QLatin1String("(")))
                continue;
            text = cppLiteralArgument(tokens, at);
        } else {
            if (!isIdentifier(tokens, i, QLatin1String("Tr")) ||
                !isPunct(tokens, i + 1, QLatin1String(".")) ||
                !isIdentifier(tokens, i + 2, QLatin1String("t")) ||
                !isPunct(tokens, i + 3, QLatin1String("(")))
                continue;
            if (at < tokens.size() && tokens.at(at).fixed &&
                (tokens.at(at).kind == Kind::String || tokens.at(at).kind == Kind::Template))
                text = tokens.at(at++).text;
        }
        // The reported line is that of Strings or Tr, even if the literal stands on a later line.
        if (text && endsArgument(tokens, at))
            found.append(Lookup{UsedText{*text, file, tokens.at(i).line}, i + 4, at - 1});
    }
    return found;
}

} // namespace

QList<UsedText> scanSource(const QString &source, Syntax syntax, const QString &file)
{
    QList<UsedText> found;
    for (const Lookup &lookup : lookups(Lexer(source, syntax).run(), syntax, file))
        found.append(lookup.use);
    return found;
}

bool readsAsSentence(const QString &text)
{
    // The empty test comes first because front() and back() need at least one character. The first
    // letter has to be an ASCII capital.
    if (text.isEmpty() || text.front().unicode() > 0x7F || !text.front().isUpper())
        return false;
    if (!QStringView(u".?!\u2026").contains(text.back()))
        return false;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    int words = 0;
    for (auto it = word.globalMatch(text); it.hasNext() && words < 2; it.next())
        ++words;
    // The space is a separate condition: "Main.Window." holds two runs of letters and ends in a
    // full stop, yet is no sentence.
    return words >= 2 && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

QList<UsedText> scanSentences(const QString &source, Syntax syntax, const QString &file)
{
    const QList<Token> tokens = Lexer(source, syntax).run();
    // One flag per token, set for the whole span of each lookup, so the loop below can test a
    // literal by its index.
    QList<bool> lookedUp(tokens.size(), false);
    for (const Lookup &lookup : lookups(tokens, syntax, file)) {
        for (qsizetype k = lookup.first; k <= lookup.last; ++k)
            lookedUp[k] = true;
    }
    QList<UsedText> found;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens.at(i);
        const bool literal = token.kind == Kind::String || (token.kind == Kind::Template && token.fixed);
        if (!literal)
            continue;
        QString text = token.text;
        // Read before the loop below moves i. Adjacent C++ literals lie in the same argument, so
        // the first one answers for them all.
        const bool skipped = lookedUp.at(i);
        // Adjacent C++ literals are one text, as the compiler joins them.
        if (syntax == Syntax::Cpp) {
            while (i + 1 < tokens.size() && tokens.at(i + 1).kind == Kind::String)
                text += tokens.at(++i).text;
        }
        if (!skipped && readsAsSentence(text))
            found.append(UsedText{text, file, token.line});
    }
    return found;
}

TreeScan scanTree(const QString &folder, const QString &base)
{
    const QStringList cpp{QStringLiteral("*.cpp"), QStringLiteral("*.cc"), QStringLiteral("*.h"),
                          QStringLiteral("*.hpp")};
    const QStringList qml{QStringLiteral("*.qml"), QStringLiteral("*.js"), QStringLiteral("*.mjs")};
    QStringList paths;
    QDirIterator it(folder, cpp + qml, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // The directory iterator promises no order; sorting makes the results come out the same on
    // each run.
    paths.sort();

    TreeScan result;
    const QDir root(base);
    for (const QString &path : paths) {
        QFile file(path);
        const QString name = root.relativeFilePath(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // A file that cannot be opened is listed by name and left out of both file counts.
            result.unreadable << name;
            continue;
        }
        const bool isQml = QDir::match(qml, QFileInfo(path).fileName());
        (isQml ? result.qmlFiles : result.cppFiles) += 1;
        // Decoding as UTF-8 turns an ellipsis in the source into the single character that
        // readsAsSentence() looks for.
        const QString source = QString::fromUtf8(file.readAll());
        const Syntax syntax = isQml ? Syntax::Qml : Syntax::Cpp;
        result.texts += scanSource(source, syntax, name);
        result.sentences += scanSentences(source, syntax, name);
    }
    return result;
}

} // namespace TextScanner
