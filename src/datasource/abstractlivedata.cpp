#include "abstractlivedata.h"

AbstractLiveData::AbstractLiveData()
    : QObject(nullptr)
{}
