#pragma once

#include "common/coreexport.h"

// What the client keeps to its user: the history (whose sources name hosts,
// databases and stations), the settings, the exports; and its memory, which
// holds the database password while it runs.
//
// Called first thing in main: every file and folder made from then on is the
// user's alone (no group or other permissions, whatever the umask allowed),
// the process writes no core dump and cannot be inspected by another process
// of the user (as password managers do). Does nothing where the system has
// no such rules.
TARNWICK_CORE_EXPORT void keepProcessPrivate();
