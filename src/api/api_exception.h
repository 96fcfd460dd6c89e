#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>

// An answer of the back office that the operator has to be told about: a status outside 2xx, or an
// envelope that does not report success. Raised, too, by the sign-in for its own refusals (no status).
class ApiException : public std::exception
{
public:
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt,
                          std::optional<QString> details = std::nullopt);

    const QString &message() const { return _message; }
    std::optional<int> statusCode() const { return _statusCode; }
    const std::optional<QString> &details() const { return _details; }

    // The message, and the details on a line of their own when there are any. Screens show this.
    QString toString() const;
    const char *what() const noexcept override { return _what.constData(); }

private:
    QString _message;
    std::optional<int> _statusCode;
    std::optional<QString> _details;
    QByteArray _what;
};

// A success status whose body could not be read (a proxy's page, an answer cut off). The server may
// well have done what it was asked, so a request that changes something must not be taken as
// refused either.
class UnreadableAnswerException : public ApiException
{
public:
    using ApiException::ApiException;
};

// The HTTP client itself failed: the server could not be reached, the connection broke, TLS was
// refused, or no answer came within the time allowed. There is no server answer to show.
class HttpClientException : public std::exception
{
public:
    enum class Kind
    {
        network,
        timeout
    };

    // `requestSent`: some of the request had gone out before the failure, so the server may have
    // received it and acted on it. False only when the request certainly never left (refused, host
    // not found, no route, no connection before the deadline).
    HttpClientException(Kind kind, QString message, bool requestSent = false);

    Kind kind() const { return _kind; }
    bool isTimeout() const { return _kind == Kind::timeout; }
    bool requestSent() const { return _requestSent; }
    const QString &message() const { return _message; }
    QString toString() const { return _message; }
    const char *what() const noexcept override { return _what.constData(); }

private:
    Kind _kind;
    QString _message;
    bool _requestSent;
    QByteArray _what;
};

// A server answer that parsed but has the wrong shape for what the caller reads from it (a list where
// an object belongs, text where a number belongs). The operation fails; nothing is guessed.
class ApiTypeError : public std::exception
{
public:
    explicit ApiTypeError(QString message);

    const QString &message() const { return _message; }
    QString toString() const { return _message; }
    const char *what() const noexcept override { return _what.constData(); }

private:
    QString _message;
    QByteArray _what;
};
