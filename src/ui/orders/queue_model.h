#pragma once

#include "ui/keyed_list_model.h"

#include "state/app_state.h"
#include "state/order_journal.h"
#include "state/session_data.h"

#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

// The server's most recent orders, newest first, as the queue shows them beside an order that may or
// may not have arrived, so the operator can find it and link its number.
class ServerOrderListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by QueueModel")

public:
    // How many of the newest orders are shown: enough to cover the minutes around an unconfirmed one.
    static constexpr int shownOrders = 20;

    enum Role
    {
        OrderIdRole = Qt::UserRole + 1,
        NumberRole,
        TimeTextRole,
        TotalTextRole,
        DetailRole,
    };

    explicit ServerOrderListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the newest shownOrders of these.
    void show(const QList<OrderSummary> &orders);

private:
    static bool _sameContent(const OrderSummary &before, const OrderSummary &after);

    KeyedRows<OrderSummary> _rows;
};

// One row of the queue: an entry of the session's journal, or of another journal of this terminal
// (taken for another server or organisation, or in the demo), which is never sent from here.
struct QueueRow
{
    KeptJournalEntry kept;
    bool elsewhere = false;

    // The session's entries by their id alone; the others with their file.
    QString key() const;
};

// The queue of orders the back office does not have yet, as the queue page and the header's
// indicator show it: approved payments without an order, waiting, refused and unconfirmed orders,
// oldest first, then those of the terminal's other journals. Rows are read from the journals and
// follow them row by row as they change. The commands (send again, it is there, print, discard)
// go through the application state.
class QueueModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OrderJournal *journal READ journal WRITE setJournal NOTIFY dependenciesChanged)
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY dependenciesChanged)
    // The loaded orders, for the server's recent orders.
    Q_PROPERTY(SessionData *session READ session WRITE setSession NOTIFY dependenciesChanged)
    Q_PROPERTY(ServerOrderListModel *serverOrders READ serverOrders CONSTANT)
    // Orders waiting to be sent: the header's indicator.
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY changed)
    // Orders only the operator can settle: refused, unconfirmed, paid without an order.
    Q_PROPERTY(int attentionCount READ attentionCount NOTIFY changed)
    Q_PROPERTY(int paidUnplacedCount READ paidUnplacedCount NOTIFY changed)
    // Why a journal is not what it should be (moved aside, kept in memory), everything of this run;
    // empty when all is well.
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    // What of that the operator has not been shown yet; empty when nothing. noticeSeen() once shown.
    Q_PROPERTY(QString unseenNotice READ unseenNotice NOTIFY changed)
    // Orders of the terminal's other journals, waiting for their own server.
    Q_PROPERTY(int elsewhereCount READ elsewhereCount NOTIFY changed)
    // A command of this model runs.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Some order may or may not be on the server: the server's recent orders are worth showing.
    Q_PROPERTY(bool hasUnconfirmed READ hasUnconfirmed NOTIFY changed)
    // What the header's indicator says it counts, a line per kind ("2 orders wait to be sent.").
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
    // The header's indicator: shown while an order is in the queue or a journal could not be used,
    // red while either needs the operator. Its badge holds the count, empty when nothing is queued
    // (a journal problem alone shows the icon without a "0").
    Q_PROPERTY(bool indicatorShown READ indicatorShown NOTIFY changed)
    Q_PROPERTY(bool indicatorAttention READ indicatorAttention NOTIFY changed)
    Q_PROPERTY(QString indicatorCount READ indicatorCount NOTIFY changed)
    // What the indicator is called ("Order queue: 2") and what it tells: the summary and the problem.
    Q_PROPERTY(QString indicatorName READ indicatorName NOTIFY changed)
    Q_PROPERTY(QString indicatorDescription READ indicatorDescription NOTIFY changed)

public:
    // What an entry is waiting for, as the page draws it.
    enum class Status
    {
        Approved,
        Queued,
        Sending,
        Placed,
        Rejected,
        Uncertain,
        Discarded,
    };
    Q_ENUM(Status)

    enum Role
    {
        EntryIdRole = Qt::UserRole + 1,
        ReferenceRole,
        StatusRole,
        StatusLabelRole,
        StatusColorRole,
        SummaryRole,
        TotalTextRole,
        PaymentTextRole,
        PaidRole,
        ErrorRole,
        TakenTextRole,
        CanSendAgainRole,
        SendLabelRole,
        CanConfirmPlacedRole,
        CanDiscardRole,
        RowKeyRole,
        ElsewhereRole,
        ServerTextRole,
        CanPrintRole,
    };

    explicit QueueModel(QObject *parent = nullptr);

    OrderJournal *journal() const { return _journal; }
    void setJournal(OrderJournal *journal);
    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);
    SessionData *session() const { return _session; }
    void setSession(SessionData *session);
    ServerOrderListModel *serverOrders() { return &_serverOrders; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return _rows.rowCount(parent); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int waitingCount() const { return _journal ? _journal->waitingCount() : 0; }
    // The others' entries all need the operator: none of them can be sent in this session.
    int attentionCount() const { return (_journal ? _journal->attentionCount() : 0) + elsewhereCount(); }
    int paidUnplacedCount() const;
    int elsewhereCount() const;
    QString problem() const;
    QString unseenNotice() const;
    bool busy() const { return _running > 0; }
    bool hasUnconfirmed() const;
    QString summaryText() const;
    bool indicatorShown() const { return rowCount() > 0 || !problem().isEmpty(); }
    bool indicatorAttention() const { return attentionCount() > 0 || !problem().isEmpty(); }
    QString indicatorCount() const;
    QString indicatorName() const;
    QString indicatorDescription() const;
    const QList<QueueRow> &rows() const { return _rows.rows(); }

    // The row of an entry, -1 when it is not in the queue.
    Q_INVOKABLE int rowOf(qint64 entryId) const;
    // What the operator confirms before an order is given up; for a paid one, that the payment
    // must be refunded. Empty when the entry is not in the queue.
    Q_INVOKABLE QString discardQuestion(qint64 entryId) const;
    // What the screens say before signing out or closing the window; empty when nothing stays behind.
    Q_INVOKABLE QString leaveWarning() const;
    Q_INVOKABLE bool leavingKeepsOrders() const { return _journal && _journal->pending().any(); }
    // Said at sign-in when paid orders from before have not been placed; empty when there are none.
    Q_INVOKABLE QString paidUnplacedPrompt() const;
    // "L-5 · 12:03 · £23.50 · 2× Margherita"; empty when the entry is not in the queue.
    Q_INVOKABLE QString entryLine(qint64 entryId) const;
    // Reloads the server's orders, so the recent ones are current.
    Q_INVOKABLE void refreshServerOrders();

    // "Send again" (or "Place order" for an approved payment: it is not charged again).
    Q_INVOKABLE void sendAgain(qint64 entryId);
    // "It is there": the server has the order under `number`.
    Q_INVOKABLE void confirmPlaced(qint64 entryId, const QString &number);
    // Screens ask discardQuestion() first.
    Q_INVOKABLE void discard(qint64 entryId);
    // The same for any row, by its key (the "rowKey" role), of this journal or another.
    Q_INVOKABLE QString discardQuestionAt(const QString &rowKey) const;
    Q_INVOKABLE void discardAt(const QString &rowKey);
    // Prints the kitchen ticket (and for a paid order the receipt) of another server's order.
    Q_INVOKABLE void print(const QString &rowKey);
    // The unseen notice was shown to the operator.
    Q_INVOKABLE void noticeSeen();

    static Status statusOf(EntryState state);

Q_SIGNALS:
    void dependenciesChanged();
    void changed();
    // A command finished: the text for a toast, and whether it is an error.
    void finished(const QString &message, bool error);

private:
    void _reload();
    void _onSent(const QString &number, const QString &reference, const QString &failure);
    static bool _sameContent(const QueueRow &before, const QueueRow &after);
    const QueueRow *_rowAt(const QString &rowKey) const;
    JournalPending _elsewherePending() const;

    QPointer<OrderJournal> _journal;
    QPointer<AppState> _commands;
    QPointer<SessionData> _session;
    QMetaObject::Connection _journalConnection;
    QMetaObject::Connection _sessionConnection;
    QList<QMetaObject::Connection> _commandConnections;
    KeyedRows<QueueRow> _rows;
    ServerOrderListModel _serverOrders;
    int _running = 0;
};
