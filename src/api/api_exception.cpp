/*
 * The text for what() is encoded once, at construction, so what() only hands out a pointer to
 * stored bytes and cannot throw.
 */
#include "api_exception.h"

// _what is declared last, so toString() finds _message and _details already filled.
ApiException::ApiException(QString message, std::optional<int> statusCode, std::optional<QString> details)
    : _message(std::move(message))
    , _statusCode(statusCode)
    , _details(std::move(details))
    , _what(toString().toUtf8())
{}

QString ApiException::toString() const
{
    if (_details && !_details->isEmpty())
        return _message + QLatin1Char('\n') + *_details;
    return _message;
}

HttpClientException::HttpClientException(Kind kind, QString message, bool requestSent)
    : _kind(kind)
    , _message(std::move(message))
    , _requestSent(requestSent)
    , _what(_message.toUtf8())
{}

ApiTypeError::ApiTypeError(QString message)
    : _message(std::move(message))
    , _what(_message.toUtf8())
{}
