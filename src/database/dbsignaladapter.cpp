/*
 * Sorts one SQL error record by its SQLSTATE. The raw fields go to the debug log first, then at
 * most one signal is emitted on the adapter passed in. The tests run from the silent classes
 * through warnings and single connection codes to a catch-all for the remaining classes. Nothing
 * is kept between calls.
 */
#include "dbsignaladapter.h"

#include <QDebug>

#include <cstring>

#include "common/logging.h"

DBSignalAdapter::DBSignalAdapter(QObject *parent)
    : QObject(parent)
{}

namespace {
// SQLSTATE classes that are known, apart from those classified by themselves
// (00, 01, 02, 03 and 08).
bool isKnownClass(const char *sqlstate)
{
    // A class missing here still reaches database_error; the list decides only whether an extra
    // debug line follows.
    static const char *const known[]
        = {"09", "0A", "0B", "0D", "0F", "0L", "0P", "20", "21", "22", "23", "24",
           "25", "26", "27", "28", "2B", "2F", "34", "38", "39", "3B", "3D", "3F",
           "40", "42", "44", "53", "54", "55", "57", "58", "F0", "HV", "P0", "XX"};
    for (const char *sqlClass : known)
        if (std::strncmp(sqlstate, sqlClass, 2) == 0)
            return true;
    return false;
}
} // namespace

void classify_sql_error(void *adapter, long sqlcode, int sqlerrml, const QString &message,
                        const long *sqlerrd, const char *sqlwarn, const char *sqlstate)
{
    qCDebug(lcDatabase) << "sqlcode:" << sqlcode;
    qCDebug(lcDatabase) << "sqlerrm.sqlerrml:" << sqlerrml;
    // The text verbatim between the quotes, without escapes.
    qCDebug(lcDatabase).noquote() << "sqlerrm.sqlerrmc:"
                                  << QLatin1Char('"') + message + QLatin1Char('"');
    qCDebug(lcDatabase) << "sqlerrd:" << sqlerrd[0] << sqlerrd[1] << sqlerrd[2] << sqlerrd[3]
                        << sqlerrd[4] << sqlerrd[5];
    qCDebug(lcDatabase) << "sqlwarn:" << sqlwarn[0] << sqlwarn[1] << sqlwarn[2] << sqlwarn[3]
                        << sqlwarn[4] << sqlwarn[5] << sqlwarn[6] << sqlwarn[7];
    qCDebug(lcDatabase) << "sqlstate:" << sqlstate[0] << sqlstate[1] << sqlstate[2] << sqlstate[3]
                        << sqlstate[4];

    // The cast checks nothing at run time, so the pointer must have been made from a
    // DBSignalAdapter pointer.
    auto *target = static_cast<DBSignalAdapter *>(adapter);
    // Compares exactly five characters because sqlstate has no terminating zero: 08006 matches
    // only is("08006"), while inClass("08") takes 08P01 as well.
    const auto is = [sqlstate](const char *state) {
        return std::strncmp(sqlstate, state, 5) == 0;
    };
    const auto inClass = [sqlstate](const char *sqlClass) {
        return std::strncmp(sqlstate, sqlClass, 2) == 0;
    };

    // No signal for these: 02000, for instance, only says that a statement found no row.
    if (inClass("00") || inClass("02") || inClass("03"))
        return;
    if (inClass("01"))
        emit target->database_warning(message);
    else if (is("08000"))
        emit target->connection_exception(message);
    else if (is("08001"))
        emit target->unable_to_establish_connection(message);
    else if (is("08003"))
        emit target->connection_does_not_exist(message);
    else if (is("08004"))
        emit target->server_rejected_connection(message);
    else if (is("08006"))
        emit target->connection_failure(message);
    else if (is("08007"))
        emit target->transaction_resolution_unknown(message);
    else if (is("08P01"))
        emit target->protocol_violation(message);
    else if (inClass("08"))
        return; // other connection subclasses are left to the debug lines
    else {
        // 42P01 and a made-up ZZ001 both end here; only ZZ001 is also logged as unknown.
        emit target->database_error(message);
        if (!isKnownClass(sqlstate))
            qCDebug(lcDatabase) << "Unknown SQL State class";
    }
}
