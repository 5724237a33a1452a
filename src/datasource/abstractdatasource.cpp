/*
 * Gives data sources their defaults: usable unless a subclass overrides that.
 */
#include "abstractdatasource.h"

AbstractDataSource::AbstractDataSource(QObject *parent)
    : QObject(parent)
{}

bool AbstractDataSource::isConnected()
{
    return true;
}
