#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "status/stationstatus.h"

class QCoreApplication;

// What the fuzz targets that link the core share.
namespace FuzzSupport {
// The application object the client's code expects (its name, an event
// dispatcher for timers, Qt's plugins), made at the first call. Messages are
// dropped from then on but the fatal ones: a target that warned of each odd
// value would spend its time writing.
QCoreApplication &application();

// The input as bytes, not copied.
QByteArray bytes(const uint8_t *data, size_t size);

// A station with every value (and its history's), in the units and on the
// clock of format, or with none at all.
StationStatus fullStatus(const ReadingFormat &format);
StationStatus emptyStatus();
} // namespace FuzzSupport
