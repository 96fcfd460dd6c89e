#pragma once

#include "state/app_state.h"
#include "state/order_journal.h"

#include <QAbstractListModel>
#include <QPointer>

// The queue of orders the back office does not have yet, as the queue page and the header's
// indicator show it: approved payments without an order, waiting, refused and unconfirmed orders,
// oldest first. Rows are read from the journal and updated row by row as it changes. The commands
// (send again, it is there, discard) go through the application state when one is set.
class QueueModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(OrderJournal *journal READ journal WRITE setJournal NOTIFY journalChanged)
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // Orders waiting to be sent: the header's indicator.
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY changed)
    Q_PROPERTY(int attentionCount READ attentionCount NOTIFY changed)
    Q_PROPERTY(int paidUnplacedCount READ paidUnplacedCount NOTIFY changed)
    // Why the journal is not what it should be (moved aside, kept in memory); empty when all is well.
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    enum Role
    {
        EntryIdRole = Qt::UserRole + 1,
        ReferenceRole,
        StateKeyRole,
        StateLabelRole,
        SummaryRole,
        TotalTextRole,
        PaymentTextRole,
        PaidRole,
        ErrorRole,
        TakenTextRole,
        CanSendAgainRole,
        CanConfirmPlacedRole,
        CanDiscardRole,
    };

    explicit QueueModel(QObject *parent = nullptr);

    OrderJournal *journal() const { return _journal; }
    void setJournal(OrderJournal *journal);
    AppState *state() const { return _state; }
    void setState(AppState *state);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(_rows.size()); }
    int waitingCount() const { return _journal ? _journal->waitingCount() : 0; }
    int attentionCount() const { return _journal ? _journal->attentionCount() : 0; }
    int paidUnplacedCount() const { return _journal ? _journal->paidUnplacedCount() : 0; }
    QString problem() const { return _journal ? _journal->problem() : QString(); }
    bool busy() const { return _running > 0; }
    const QList<JournalEntry> &entries() const { return _rows; }

    // The row of an entry, -1 when it is not in the queue.
    Q_INVOKABLE int rowOf(qint64 entryId) const;
    Q_INVOKABLE QString discardQuestion(qint64 entryId) const;
    // What the screens ask before signing out or closing the window; empty when nothing stays behind.
    Q_INVOKABLE QString leaveWarning() const;
    Q_INVOKABLE bool leavingKeepsOrders() const { return _journal && _journal->pending().any(); }

    Q_INVOKABLE void sendAgain(qint64 entryId);
    Q_INVOKABLE void confirmPlaced(qint64 entryId, const QString &number);
    // Screens ask discardQuestion() first.
    Q_INVOKABLE void discard(qint64 entryId);

Q_SIGNALS:
    void journalChanged();
    void stateChanged();
    void changed();
    // A command finished: the text for a toast, and whether it is an error.
    void finished(const QString &message, bool error);

private:
    void _reload();
    void _onSent(const QString &number, const QString &failure);

    QPointer<OrderJournal> _journal;
    QPointer<AppState> _state;
    QMetaObject::Connection _journalConnection;
    QList<JournalEntry> _rows;
    int _running = 0;
};
