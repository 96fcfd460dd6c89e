#pragma once

#include "checkout_logic.h"
#include "item_split_model.h"

#include "agent/agent_client.h"
#include "domain/cart.h"
#include "state/app_state.h"

#include <QColor>
#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class AppState;

// The checkout screen's state and its payment: method, cash handed over and shares, the figures
// derived from the basket, and the steps of "Pay" (cash check, card payment through the agent or
// confirmed by hand, placing the order).
//
// A card payment that was approved stays approved until its order is placed: when placing fails,
// "Pay" retries only the placing, and the screen shows the payment as taken. The approval is in the
// order journal from the moment it arrives, so leaving the screen (which the screen confirms with
// the operator first) leaves it in the order queue, where its order can still be placed.
class CheckoutModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Cart *cart READ cart WRITE setCart NOTIFY dependenciesChanged)
    Q_PROPERTY(AgentClient *agent READ agent WRITE setAgent NOTIFY dependenciesChanged)
    Q_PROPERTY(AppState *commands READ commands WRITE setCommands NOTIFY dependenciesChanged)
    // The method as QML reads it: the same values, in the same order, as the payment rules' own.
    Q_PROPERTY(Method method READ method WRITE setMethod NOTIFY methodChanged)
    // What the cash keys change: tapped over and over while the customer counts out notes.
    Q_PROPERTY(double cashGiven READ cashGiven NOTIFY cashChanged)
    Q_PROPERTY(QString cashText READ cashText NOTIFY cashChanged)
    Q_PROPERTY(QString changeText READ changeText NOTIFY cashChanged)
    // The basket's lines and sums: they change with the basket, or when its shares begin or end.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY linesChanged)
    // Subtotal, discount, extra and tips before the total, as the basket shows them.
    Q_PROPERTY(QVariantList sumRows READ sumRowList NOTIFY linesChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY linesChanged)
    // How the bill is divided and what is due of it now.
    Q_PROPERTY(int parts READ parts NOTIFY billChanged)
    Q_PROPERTY(bool canPay READ canPay NOTIFY billChanged)
    Q_PROPERTY(double due READ due NOTIFY billChanged)
    Q_PROPERTY(QString dueText READ dueText NOTIFY billChanged)
    Q_PROPERTY(QString perPersonLabel READ perPersonText NOTIFY billChanged)
    // A divided bill is being collected share by share.
    Q_PROPERTY(bool splitting READ splitting NOTIFY billChanged)
    // "Share 2 of 3" while a share is due; empty otherwise.
    Q_PROPERTY(QString shareText READ shareText NOTIFY billChanged)
    // The shares taken so far: [{label: "Share 1 · Card", amount: "£15.00"}].
    Q_PROPERTY(QVariantList collectedShares READ collectedShares NOTIFY billChanged)
    // Some share was taken: the number of shares can no longer change.
    Q_PROPERTY(bool sharesLocked READ sharesLocked NOTIFY billChanged)
    // How a card is taken: through the local agent's terminal, or by hand.
    Q_PROPERTY(bool agentConnected READ agentConnected NOTIFY agentChanged)
    Q_PROPERTY(QString agentLine READ agentLine NOTIFY agentChanged)
    Q_PROPERTY(QColor agentColor READ agentColor NOTIFY agentChanged)
    // Where the payment under way stands.
    Q_PROPERTY(bool busy READ busy NOTIFY progressChanged)
    Q_PROPERTY(bool awaitingManualCard READ awaitingManualCard NOTIFY progressChanged)
    Q_PROPERTY(bool cardApproved READ cardApproved NOTIFY progressChanged)
    Q_PROPERTY(QString cardApprovedText READ cardApprovedText NOTIFY progressChanged)
    Q_PROPERTY(bool waitingForTerminal READ waitingForTerminal NOTIFY progressChanged)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY progressChanged)
    // The order is placed: the screen has nothing left to take, and shows no figures of a basket
    // that is already empty behind its confirmation.
    Q_PROPERTY(bool finished READ finished NOTIFY progressChanged)
    // The placed order waits for its payment link: confirmed as unpaid, not with the paid look.
    Q_PROPERTY(bool placedUnpaid READ placedUnpaid NOTIFY progressChanged)
    // "Split by item" may start: a basket to split, no share taken and no payment under way.
    Q_PROPERTY(bool canSplitByItem READ canSplitByItem NOTIFY progressChanged)

public:
    // How the customer pays, as QML reads it (QML reads no lower-case enum keys).
    enum class Method { Cash, Card, Link };
    Q_ENUM(Method)

    explicit CheckoutModel(QObject *parent = nullptr);

    Cart *cart() const { return _cart; }
    void setCart(Cart *cart);
    AgentClient *agent() const { return _agent; }
    void setAgent(AgentClient *agent);
    AppState *commands() const { return _commands; }
    void setCommands(AppState *commands);

    Method method() const { return static_cast<Method>(_method); }
    // While an approved card payment waits for its order, the method stays card.
    void setMethod(Method method);
    double cashGiven() const { return _cashGiven; }
    int parts() const;
    bool busy() const { return _busy; }
    bool canPay() const;

    double total() const;
    QString totalText() const;
    // One share of the bill: the share being collected when the bill is divided.
    double due() const;
    QString dueText() const;
    QString cashText() const;
    QString changeText() const;
    QString perPersonText() const { return perPersonLabel(parts()); }
    // The basket's lines: [{qty: "2×  ", name: "Margherita · Large 14\"", amount: "£21.00"}].
    QVariantList lines() const;
    QVariantList sumRowList() const;
    bool agentConnected() const;
    QString agentLine() const;
    QColor agentColor() const;
    bool awaitingManualCard() const { return _manual.has_value(); }
    bool cardApproved() const { return _approvedAmount.has_value(); }
    QString cardApprovedText() const;
    // The card terminal has the payment and its answer is awaited.
    bool waitingForTerminal() const { return !_waitingId.isEmpty(); }
    // "Waiting for the card terminal… £15.00"
    QString waitingText() const;
    bool splitting() const { return split() != nullptr; }
    QString shareText() const;
    QVariantList collectedShares() const;
    bool sharesLocked() const;
    bool canSplitByItem() const;

    // The amount keys.
    bool finished() const { return _finished; }
    bool placedUnpaid() const { return _placedUnpaid; }

    Q_INVOKABLE void addCash(double amount);
    Q_INVOKABLE void exact();
    Q_INVOKABLE void divide(int parts);
    // The answer of the "Divide / N" dialog; anything but a whole number above 0 changes nothing.
    Q_INVOKABLE void divideByText(const QString &text);
    Q_INVOKABLE void clearAmounts();
    // Collects the bill in the shares of a split by item, one a guest in guest order, as "Divide / N"
    // collects equal ones. False (nothing changes) while the split is not complete or cannot start.
    Q_INVOKABLE bool startSplitByItem(ItemSplitModel *split);

    // "Pay". Does nothing while a payment runs.
    Q_INVOKABLE void pay();
    // The operator's answer to the stand-alone card machine question.
    Q_INVOKABLE void answerManualCard(bool paid);
    // True when leaving now would drop a card payment that was taken but has no order yet.
    Q_INVOKABLE bool leavingLosesPayment() const { return cardApproved(); }
    // True when leaving now would call off the payment the card terminal is waiting for.
    Q_INVOKABLE bool leavingCancelsPayment() const { return waitingForTerminal(); }
    // True when shares of a divided bill were taken and its order is not placed yet; they are kept
    // (journaled, and this bill's collection carries on when the checkout opens again).
    Q_INVOKABLE bool leavingKeepsShares() const;
    Q_INVOKABLE QString sharesLeaveText() const;
    // "Cancel payment": asks the agent to cancel and ends the wait. An approval that still arrives is
    // journaled and put to the operator by the shell, whether this screen is still open or not.
    Q_INVOKABLE void cancelPayment();
    Q_INVOKABLE bool isWide(double windowWidth) const { return isCheckoutWide(windowWidth); }

Q_SIGNALS:
    void dependenciesChanged();
    void methodChanged();
    void cashChanged();
    void linesChanged();
    void billChanged();
    void agentChanged();
    void progressChanged();
    // An error toast.
    void failed(const QString &message);
    // Ask the operator whether the stand-alone card machine took the payment.
    void manualCardRequested(const QString &question);
    // The order is stored; change is 0 when there is none to give. `queued`: the server could not be
    // reached, and `number` is the journal's reference under which the order waits to be sent.
    void placed(const QString &number, double change, const QString &changeText, bool queued);
    // A share of a divided bill was taken and more are due: "Share 1 of 3 collected", with the change
    // to hand back for cash.
    void shareCollected(const QString &message);

private:
    // What changed, by the groups of properties that change together.
    enum Change {
        MethodChange = 1,
        CashChange = 2,
        LinesChange = 4,
        BillChange = 8,
        AgentChange = 16,
        ProgressChange = 32,
        // What a new basket, agent or session may have changed.
        EveryChange = 63
    };
    // Tells of the groups changed, and of those derived from them: what is due follows the lines,
    // the change and what may start follow what is due.
    void _notify(int changes);

    // One payment as "Pay" takes it: the bill it pays (whole, or the share due of a divided one).
    struct Charge
    {
        // The divided bill being collected, or none for the whole bill.
        const ShareCollection *shares = nullptr;
        double total = 0;
        double due = 0;
        // The index of the share being paid; -1 for the whole bill.
        int share = -1;
    };
    void _setBusy();
    // A payment already taken whose order is missing: only the order is placed. False when none.
    bool _placeTakenPayment();
    // The bill this payment pays, dividing it into shares first when it is to be divided; nothing
    // when the payment stops here (refused, or its shares were all in and the order is placed).
    std::optional<Charge> _chargeFor(PayMethod method);
    // Cash or a link: no terminal to wait for.
    void _takeWithoutCard(PayMethod method, const Charge &charge, double change);
    void _takeByAgent(const Charge &charge);
    void _askManualCard(const Charge &charge);

    // The steps after the operator's go-ahead. They run on when the screen closes meanwhile (an
    // approved payment still gets its order); only what they show needs the model.
    static QCoro::Task<void> _payByAgent(QPointer<CheckoutModel> self, QPointer<AgentClient> agent,
                                         QPointer<AppState> commands, QString id, double due,
                                         BasketSnapshot snapshot, int share);
    // With `approval`, the order of that journaled card payment is placed.
    static QCoro::Task<void> _placeOrder(QPointer<CheckoutModel> self, QPointer<AppState> commands, bool paid,
                                         QString paymentText, double change,
                                         std::optional<qint64> approval = std::nullopt);
    void _place(bool paid, const QString &paymentText, double change, std::optional<qint64> approval = std::nullopt);
    void _onCardApproved(double amount, std::optional<qint64> approval);
    void _onPlaced(const QString &number, double change);
    void _onFailed(const QString &message);
    void _onTerminalAnswered();
    // The divided bill being collected, or none.
    const ShareCollection *split() const { return _commands ? _commands->shares() : nullptr; }
    // After share `share` (its index) was taken: the next one is due, or the order is placed.
    void _afterShare(int share, double change);
    void _placeShares(double change);
    // A share of the divided bill is being taken (at the card terminal, or asked about by hand).
    bool _shareUnderWay() const { return _busy && split(); }
    // The back office took the session back while an order was being placed: that placement is
    // tried again as soon as the operator has signed in again.
    void _retryAfterRenewal();
    void _rememberPlacement(bool paid, const QString &paymentText, double change, std::optional<qint64> approval);

    QPointer<Cart> _cart;
    QPointer<AgentClient> _agent;
    QPointer<AppState> _commands;
    QMetaObject::Connection _cartConnection;
    QMetaObject::Connection _agentConnection;
    QMetaObject::Connection _sharesConnection;
    QMetaObject::Connection _renewalConnection;
    // The placement refused for an expired session, kept until the session is renewed.
    std::function<void()> _placement;
    PayMethod _method = PayMethod::card;
    double _cashGiven = 0;
    int _parts = 1;
    bool _busy = false;
    bool _finished = false;
    bool _placedUnpaid = false;
    // Whether the order being placed is placed as paid.
    bool _placingPaid = true;
    // A payment waiting for the operator's answer about the card machine: the amount asked for.
    std::optional<double> _manual;
    // The amount of a card payment that was approved and whose order is not placed yet.
    std::optional<double> _approvedAmount;
    // Its entry in the order journal, when it could be recorded there.
    std::optional<qint64> _approvalEntry;
    // The id of the payment the card terminal is working on, and its amount; empty when none.
    QString _waitingId;
    double _waitingAmount = 0;
};
