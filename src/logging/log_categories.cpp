/*
 * Defines the log categories, each with information as its lowest level enabled by default.
 */
#include "log_categories.h"

Q_LOGGING_CATEGORY(lcApp, "pos.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcApi, "pos.api", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAgent, "pos.agent", QtInfoMsg)
Q_LOGGING_CATEGORY(lcData, "pos.data", QtInfoMsg)
Q_LOGGING_CATEGORY(lcState, "pos.state", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "pos.ui", QtInfoMsg)
