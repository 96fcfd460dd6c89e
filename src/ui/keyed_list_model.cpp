/*
 * Passes the loading and error setters through assignProperty, each with its own notify signal.
 */
#include "keyed_list_model.h"

#include "common/property.h"

void KeyedListModel::setLoading(bool loading)
{
    assignProperty(_loading, loading, this, &KeyedListModel::loadingChanged);
}

void KeyedListModel::setError(const QString &error)
{
    assignProperty(_error, error, this, &KeyedListModel::errorChanged);
}
