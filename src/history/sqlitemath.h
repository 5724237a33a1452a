#pragma once

class QSqlDatabase;

// SQLite's math functions (sin, cos, atan2, radians, degrees), which the
// history's summaries use for the mean wind direction, are a build option of
// SQLite: Debian's has them, others (the Windows build's) may not. Where the
// connection's SQLite lacks them, the same functions are given to it here.
namespace SqliteMath {
// False where the connection is no SQLite one or the functions cannot be made.
bool provide(QSqlDatabase &db);
} // namespace SqliteMath
