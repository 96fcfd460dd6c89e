#pragma once

#include "brand/brand.h"

#include <QColor>
#include <QObject>
#include <QString>

// The states whose colours the theme knows; declared here so the theme needs neither the agent's nor
// the journal's header.
namespace Agent {
enum class AgentState;
}
namespace Journal {
enum class EntryState;
}

// The look shared by every screen. The brand changes only the primary and secondary colours; the
// writing direction changes only the font.
struct ThemeData
{
    QColor primary;
    QColor secondary;
    QColor surface = QColor::fromRgba(0xFFFFFFFF);
    // Empty for right-to-left languages: the platform's default font carries Arabic script.
    QString fontFamily;
    QColor background = QColor::fromRgba(0xFFEEF2F6);
    QColor appBar = QColor::fromRgba(0xFFFFFFFF);
    QColor textDark = QColor::fromRgba(0xFF263238);
    QColor divider = QColor::fromRgba(0xFFE1E7EE);
    int cardRadius = 12;
    int fieldRadius = 10;
    QColor fieldBorder = QColor::fromRgba(0xFFE1E7EE);
    int buttonRadius = 10;
    int buttonMinWidth = 64;
    int buttonMinHeight = 48;
    int buttonFontSize = 16;
    int buttonFontWeight = 600;
};

ThemeData buildTheme(const Brand &brand, bool rightToLeft);

// The theme for screens: rebuilt from the brand and the current language's direction whenever the
// language changes. Also carries the fixed status colours the screens share.
class Theme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor dark READ dark CONSTANT)
    Q_PROPERTY(QColor brandDark READ brandDark NOTIFY changed)
    Q_PROPERTY(QColor textDark READ textDark NOTIFY changed)
    Q_PROPERTY(QColor divider READ divider NOTIFY changed)
    Q_PROPERTY(QColor fieldBorder READ fieldBorder NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY changed)
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(QColor grey READ grey CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor disabledFill READ disabledFill CONSTANT)
    Q_PROPERTY(QColor textMedium READ textMedium CONSTANT)
    Q_PROPERTY(QColor noteText READ noteText CONSTANT)
    Q_PROPERTY(QColor faintIcon READ faintIcon CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor mutedFill READ mutedFill CONSTANT)
    Q_PROPERTY(QColor outlinedPressedFill READ outlinedPressedFill CONSTANT)
    Q_PROPERTY(QColor successText READ successText CONSTANT)
    Q_PROPERTY(QColor successTextStrong READ successTextStrong CONSTANT)
    Q_PROPERTY(QColor successFill READ successFill CONSTANT)
    Q_PROPERTY(QColor plusGreen READ plusGreen CONSTANT)
    Q_PROPERTY(QColor sizePill READ sizePill CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    Q_PROPERTY(QColor toastBackground READ toastBackground CONSTANT)
    Q_PROPERTY(QColor cardBorder READ cardBorder CONSTANT)
    Q_PROPERTY(QColor cardShadow READ cardShadow CONSTANT)
    Q_PROPERTY(QColor buttonSheen READ buttonSheen CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor teal READ teal CONSTANT)
    Q_PROPERTY(QColor indigo READ indigo CONSTANT)
    Q_PROPERTY(QColor blueGrey READ blueGrey CONSTANT)
    Q_PROPERTY(QColor headingFill READ headingFill CONSTANT)
    Q_PROPERTY(QColor barCounter READ barCounter CONSTANT)
    Q_PROPERTY(QColor barCounterText READ barCounterText CONSTANT)

public:
    explicit Theme(Brand brand, QObject *parent = nullptr);

    void setRightToLeft(bool rightToLeft);

    const ThemeData &data() const { return _data; }
    QColor primary() const { return _data.primary; }
    QColor secondary() const { return _data.secondary; }
    QColor surface() const { return _data.surface; }
    QColor background() const { return _data.background; }
    QColor dark() const { return _data.textDark; }
    QColor brandDark() const { return _brand.darkColor; }
    QColor textDark() const { return _data.textDark; }
    QColor divider() const { return _data.divider; }
    QColor fieldBorder() const { return _data.fieldBorder; }
    QString fontFamily() const { return _data.fontFamily; }
    bool rightToLeft() const { return _rightToLeft; }
    int cardRadius() const { return _data.cardRadius; }
    int fieldRadius() const { return _data.fieldRadius; }
    int buttonRadius() const { return _data.buttonRadius; }
    static QColor grey() { return QColor::fromRgba(0xFF7A8794); }
    static QColor red() { return QColor::fromRgba(0xFFE53935); }
    static QColor green() { return QColor::fromRgba(0xFF3DB24B); }
    static QColor orange() { return QColor::fromRgba(0xFFFB8C00); }
    static QColor disabledFill() { return QColor::fromRgba(0xFFCFD8DC); }
    // Secondary text that must read more strongly than grey: labels under icons, the server line.
    static QColor textMedium() { return QColor::fromRgba(0xFF455A64); }
    // The operator's note on a basket line.
    static QColor noteText() { return QColor::fromRgba(0xFF607D8B); }
    // The large icon of an empty state: present, but not competing with the message under it.
    static QColor faintIcon() { return QColor::fromRgba(0xFFB0BEC5); }
    // Borders of chips and segmented controls, and the sheet's drag handle.
    static QColor outline() { return QColor::fromRgba(0xFFCFD8DC); }
    // A light fill for pressed tiles and tabs and for unselected category cells.
    static QColor mutedFill() { return QColor::fromRgba(0xFFF5F7FA); }
    // An outlined button while it is held down.
    static QColor outlinedPressedFill() { return QColor::fromRgba(0xFFF0F4FA); }
    // Good news: added add-ons, a working connection, an approved payment (text, its stronger
    // variant for body text, and the pale box behind it).
    static QColor successText() { return QColor::fromRgba(0xFF2E7D32); }
    static QColor successTextStrong() { return QColor::fromRgba(0xFF1B5E20); }
    static QColor successFill() { return QColor::fromRgba(0xFFE8F5E9); }
    // The plus on an add-on pill.
    static QColor plusGreen() { return QColor::fromRgba(0xFF2E9D48); }
    // The size pills of the item details.
    static QColor sizePill() { return QColor::fromRgba(0xFF7ED957); }
    // The dimmed layer behind modal panels and sheets.
    static QColor scrim() { return QColor::fromRgba(0x66000000); }
    static QColor toastBackground() { return QColor::fromRgba(0xFF323232); }
    // The hairline around a card and the soft shadow under it.
    static QColor cardBorder() { return QColor::fromRgba(0x14000000); }
    static QColor cardShadow() { return QColor::fromRgba(0x12000000); }
    // The light tint at the top of a main-action button's gradient.
    static QColor buttonSheen() { return QColor::fromRgba(0x1FFFFFFF); }
    // Order statuses beyond red, green and orange: accepted, food ready, out for delivery.
    static QColor blue() { return QColor::fromRgba(0xFF1E88E5); }
    static QColor purple() { return QColor::fromRgba(0xFF8E24AA); }
    static QColor teal() { return QColor::fromRgba(0xFF00897B); }
    // The source and service chips of an order.
    static QColor indigo() { return QColor::fromRgba(0xFF3949AB); }
    static QColor blueGrey() { return QColor::fromRgba(0xFF546E7A); }
    // The heading row of a table of records.
    static QColor headingFill() { return QColor::fromRgba(0xFFF7F9FB); }
    // The bar counter on the floor plan and its caption.
    static QColor barCounter() { return QColor::fromRgba(0xFF8D6E63); }
    static QColor barCounterText() { return QColor::fromRgba(0xFF6D4C41); }

    // The dot of the link to the local agent: grey while switched off, orange while connecting,
    // green when connected, red when the link is down.
    static QColor agentStateColor(Agent::AgentState state);
    // An order in the queue: red for what only the operator can settle (refused, unconfirmed),
    // orange for what waits, grey for what is on its way or done.
    static QColor entryStateColor(Journal::EntryState state);

    // The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
    static double contrast(const QColor &a, const QColor &b);
    // The pale fill of an unselected pill of `colour`: a light tint of it on white.
    static QColor pillFill(const QColor &colour);
    // The text on that fill: `colour` itself when it reads well enough (4.5 : 1), otherwise the
    // lightest darker shade of it that does, so a pale brand or add-on colour stays legible.
    static QColor pillInk(const QColor &colour);
    Q_INVOKABLE QColor readablePillInk(const QColor &colour) const { return pillInk(colour); }

Q_SIGNALS:
    void changed();

private:
    Brand _brand;
    bool _rightToLeft = false;
    ThemeData _data;
};
