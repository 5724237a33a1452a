#include "abstractlivedata.h"

AbstractLiveData::AbstractLiveData()
    : QObject(nullptr)
{}

QDateTime AbstractLiveData::readingTime() const
{
    return getTimestamp();
}
