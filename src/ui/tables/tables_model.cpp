/*
 * Turns the session's floor plan into list rows for QML and handles the choice of a table. A
 * tablesChanged signal leads to _onTablesChanged, which hands the whole list to
 * TableListModel::show and then emits changed for the heading, legend and empty text. Block sizes,
 * colours and wording come from the functions in tables_logic, so the rows hold plain TableInfo
 * records and data() derives the rest on each read. A language change arrives through setRevision
 * instead and leaves the rows in place.
 */
#include "tables_model.h"

#include "common/property.h"

#include "l10n/strings.h"
#include "ui/formats.h"

// The rows get two rules: the id says which table a record is, and _sameContent says whether its
// content changed.
TableListModel::TableListModel(QObject *parent)
    : KeyedListModel(parent)
    , _rows(*this, [](const TableInfo &table) { return table.id; }, &TableListModel::_sameContent)
{}

QVariant TableListModel::data(const QModelIndex &index, int role) const
{
    const TableInfo *table = _rows.recordAt(index.row());
    if (!table || index.column() != 0)
        return {};
    switch (role) {
    case TableIdRole:
        return table->id;
    case Qt::DisplayRole:
    case NameRole:
        return table->name;
    case ColorRole:
        return tableColor(table->state);
    case ShapeRole:
        return static_cast<int>(table->shape);
    case FractionXRole:
        return table->x;
    case FractionYRole:
        return table->y;
    case BlockWidthRole:
        return tableSize(table->shape).width;
    case BlockHeightRole:
        return tableSize(table->shape).height;
    case RadiusRole:
        return tableSize(table->shape).radius;
    case StoolRole:
        return table->shape == TableShape::stool;
    case SeatsTextRole:
        return showsSeats(*table) ? seatsText(table->seats) : QString();
    case OpenTotalTextRole:
        return showsOpenTotal(*table) ? money(table->openTotal) : QString();
    case StateTextRole:
        return Strings::t(tableStateLabel(table->state));
    // In English, a free table with four seats and nothing open reads "4 seats, Free"; a stool
    // gives its state alone.
    case DescriptionRole: {
        QStringList parts;
        if (showsSeats(*table))
            parts.append(seatsText(table->seats));
        parts.append(Strings::t(tableStateLabel(table->state)));
        if (showsOpenTotal(*table))
            parts.append(money(table->openTotal));
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> TableListModel::roleNames() const
{
    return {{TableIdRole, "tableId"},         {NameRole, "name"},
            {ColorRole, "blockColor"},        {ShapeRole, "shape"},
            {FractionXRole, "fractionX"},     {FractionYRole, "fractionY"},
            {BlockWidthRole, "blockWidth"},   {BlockHeightRole, "blockHeight"},
            {RadiusRole, "radius"},           {StoolRole, "stool"},
            {SeatsTextRole, "seatsText"},     {OpenTotalTextRole, "openTotalText"},
            {StateTextRole, "stateText"},     {DescriptionRole, "description"}};
}

void TableListModel::show(QList<TableInfo> tables)
{
    _rows.set(std::move(tables));
}

void TableListModel::retranslate()
{
    // The size check is needed because an empty list would make the last index row -1. The roles
    // named are those whose text data() builds through Strings::t, so a new translated role must
    // be added here too.
    if (_rows.size() > 0)
        Q_EMIT dataChanged(index(0), index(_rows.size() - 1), {SeatsTextRole, StateTextRole, DescriptionRole});
}

// The id is left out because it already serves as the key. A further field that data() shows must
// be compared here, or a change to it alone would count as no change.
bool TableListModel::_sameContent(const TableInfo &before, const TableInfo &after)
{
    return before.name == after.name && before.seats == after.seats && before.state == after.state &&
           before.x == after.x && before.y == after.y && before.shape == after.shape &&
           before.floor == after.floor && before.openTotal == after.openTotal;
}

TablesModel::TablesModel(QObject *parent)
    : QObject(parent)
{}

void TablesModel::setSession(SessionData *session)
{
    const auto follow = [this](SessionData *now) {
        return QList<QMetaObject::Connection>{
            connect(now, &SessionData::tablesChanged, this, &TablesModel::_onTablesChanged),
            // The empty floor's message depends on the session's mode.
            connect(now, &SessionData::sessionChanged, this, &TablesModel::changed),
        };
    };
    if (!assignFollowed(_session, session, _sessionConnections, follow))
        return;
    Q_EMIT dependenciesChanged();
    // Loads the new session's tables at once instead of waiting for its next tablesChanged; this
    // also emits changed.
    _onTablesChanged();
}

void TablesModel::setCart(Cart *cart)
{
    assignProperty(_cart, cart, this, &TablesModel::dependenciesChanged);
}

void TablesModel::setShellTab(ShellTab *shellTab)
{
    assignProperty(_shellTab, shellTab, this, &TablesModel::dependenciesChanged);
}

void TablesModel::setRevision(int revision)
{
    if (revision == _revision)
        return;
    _revision = revision;
    // The rows announce their own translated roles; the changed signal after it covers only this
    // object's heading, legend and empty text.
    _tables.retranslate();
    Q_EMIT changed();
}

QString TablesModel::floorHeadingText() const
{
    return floorHeading(_tables.tables());
}

QString TablesModel::emptyText() const
{
    // A missing session is treated as signed out, which gives the server note and not the demo
    // text.
    return emptyFloorText(_session ? _session->mode() : SessionMode::signedOut);
}

QVariantList TablesModel::legend() const
{
    QVariantList entries;
    for (TableState state : {TableState::free, TableState::busy, TableState::reserved}) {
        entries.append(QVariantMap{{QStringLiteral("label"), Strings::t(tableStateLabel(state))},
                                   {QStringLiteral("color"), tableColor(state)}});
    }
    return entries;
}

QRectF TablesModel::placement(double x, double y, int shape, double areaWidth, double areaHeight) const
{
    // QML passes the shape as a plain number, so the range is checked before the cast; the check
    // relies on stool being the last enumerator. Shape -1 at (0.5, 0.5) on a 1000 × 600 area is
    // placed as a square at (500, 300).
    const auto tableShape = shape >= 0 && shape <= static_cast<int>(TableShape::stool) ? static_cast<TableShape>(shape)
                                                                                       : TableShape::square;
    return tableRect(x, y, tableShape, QSizeF(areaWidth, areaHeight));
}

QRectF TablesModel::barCounter(double areaWidth, double areaHeight) const
{
    return barCounterRect(QSizeF(areaWidth, areaHeight));
}

QPointF TablesModel::barCounterCaption(double areaWidth, double areaHeight) const
{
    // The leading :: picks the free function; without it the name would find this method, which
    // takes two doubles and not a QSizeF.
    return ::barCounterCaption(QSizeF(areaWidth, areaHeight));
}

void TablesModel::choose(int row)
{
    // By row, not by id: a floor plan whose tables lack ids must still seat the table tapped.
    const TableInfo *table = _tables.tableAt(row);
    // Without a basket nothing happens at all: no toast and no switch of tab.
    if (!table || !_cart)
        return;
    // The name is copied out first because table points into the model's rows, and the pointer
    // would dangle if a reaction to setTable replaced them.
    const QString name = table->name;
    _cart->setTable(name);
    // The toast is asked for while this screen is still the one shown (a hidden tab no longer
    // reaches its window); it stays up over the sales screen the tab switch brings.
    Q_EMIT chosen(tableChosenText(name));
    // Index 0 is "Menu", the first label in ShellModel::tabLabel.
    if (_shellTab)
        _shellTab->setIndex(0);
}

void TablesModel::_onTablesChanged()
{
    static const QList<TableInfo> none;
    // A session that is gone shows as an empty list, which clears the rows left from before.
    _tables.show(_session ? _session->tables() : none);
    Q_EMIT changed();
}
