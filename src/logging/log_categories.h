#pragma once

#include <QLoggingCategory>

// The terminal's log areas. A support person turns one area's detail on without the others, e.g.
// QT_LOGGING_RULES="pos.api.debug=true". Information, warnings and errors are on by default; debug
// lines are off. Nothing logged may carry a secret: no passwords, tokens or card data, and no
// request bodies or headers.
Q_DECLARE_LOGGING_CATEGORY(lcApp)   // pos.app: start-up, version, crash reports
Q_DECLARE_LOGGING_CATEGORY(lcApi)   // pos.api: back-office requests and their outcome
Q_DECLARE_LOGGING_CATEGORY(lcAgent) // pos.agent: the link to the local agent, print jobs, card payments
Q_DECLARE_LOGGING_CATEGORY(lcData)  // pos.data: data sources and their endpoint fall-backs
Q_DECLARE_LOGGING_CATEGORY(lcState) // pos.state: sessions, loads, orders placed and changed
Q_DECLARE_LOGGING_CATEGORY(lcUi)    // pos.ui: what the screens show
