/*
 * Runs a probe statement that calls all five functions, and where it fails registers C++ versions
 * of them through the driver's raw sqlite3 handle. Functions registered this way belong to one
 * connection, so each connection has to go through provide() before its queries use them. SQLite
 * then calls them back row by row, and they answer NULL unless their arguments are numbers.
 */
#include "sqlitemath.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>

namespace {
// As SQLite's own: NULL for NULL and for what is no number.
bool numberOf(sqlite3_value *value, double *number)
{
    // Text that looks like a number is converted first: '90' counts as 90, while 'N' stays text
    // and gives NULL.
    const int type = sqlite3_value_numeric_type(value);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return false;
    *number = sqlite3_value_double(value);
    return true;
}

template<double (*function)(double)>
void unary(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // The argument count needs no check, as SQLite refuses a call that does not match the
    // registered count.
    double x = 0;
    if (numberOf(arguments[0], &x))
        sqlite3_result_double(context, function(x));
    else
        sqlite3_result_null(context);
}

double sine(double x)
{
    return std::sin(x);
}

double cosine(double x)
{
    return std::cos(x);
}

double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

void arcTangent2(sqlite3_context *context, int, sqlite3_value **arguments)
{
    double y = 0;
    double x = 0;
    if (numberOf(arguments[0], &y) && numberOf(arguments[1], &x))
        sqlite3_result_double(context, std::atan2(y, x));
    else
        sqlite3_result_null(context);
}
} // namespace

bool SqliteMath::provide(QSqlDatabase &db)
{
    {
        // One missing function fails the whole statement, and then all five are registered.
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("SELECT atan2(sin(radians(1)), cos(degrees(1)))")))
            return true;
    }
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    // The variant holds the pointer itself, so its data is read as a pointer to a pointer; the
    // type name compared above makes that cast valid.
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return false;
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Function
    {
        const char *name;
        int arguments;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
    };
    for (const Function &function :
         {Function{"sin", 1, unary<sine>}, Function{"cos", 1, unary<cosine>},
          Function{"radians", 1, unary<radians>}, Function{"degrees", 1, unary<degrees>},
          Function{"atan2", 2, arcTangent2}}) {
        if (sqlite3_create_function_v2(connection, function.name, function.arguments, flags,
                                       nullptr, function.call, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return false;
    }
    return true;
}
