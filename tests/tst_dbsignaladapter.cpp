#include <QtTest>

#include <QMetaMethod>

#include "database/dbsignaladapter.h"
#include "outputcapture.h"

// The SQLSTATE of an error record decides which signal of the adapter carries
// its message; the record's fields always go to the debug output.
class DBSignalAdapterTest : public QObject
{
    Q_OBJECT

private slots:
    void classification_data();
    void classification();
    void debugLines();
};

void DBSignalAdapterTest::classification_data()
{
    QTest::addColumn<QByteArray>("sqlstate");
    QTest::addColumn<QString>("signal"); // empty: none
    QTest::addColumn<bool>("unknownClass");

    // clang-format off
    QTest::newRow("00000") << QByteArray("00000") << "" << false;
    QTest::newRow("02000 no data") << QByteArray("02000") << "" << false;
    QTest::newRow("03000") << QByteArray("03000") << "" << false;
    QTest::newRow("01000 warning") << QByteArray("01000") << "database_warning" << false;
    QTest::newRow("01004 truncation") << QByteArray("01004") << "database_warning" << false;
    QTest::newRow("08000") << QByteArray("08000") << "connection_exception" << false;
    QTest::newRow("08001") << QByteArray("08001") << "unable_to_establish_connection" << false;
    QTest::newRow("08003") << QByteArray("08003") << "connection_does_not_exist" << false;
    QTest::newRow("08004") << QByteArray("08004") << "server_rejected_connection" << false;
    QTest::newRow("08006") << QByteArray("08006") << "connection_failure" << false;
    QTest::newRow("08007") << QByteArray("08007") << "transaction_resolution_unknown" << false;
    QTest::newRow("08P01") << QByteArray("08P01") << "protocol_violation" << false;
    QTest::newRow("08P02") << QByteArray("08P02") << "" << false;
    QTest::newRow("08002") << QByteArray("08002") << "" << false;
    QTest::newRow("08p01 lower case") << QByteArray("08p01") << "" << false;
    QTest::newRow("42P01") << QByteArray("42P01") << "database_error" << false;
    QTest::newRow("22002 null") << QByteArray("22002") << "database_error" << false;
    QTest::newRow("57P01") << QByteArray("57P01") << "database_error" << false;
    QTest::newRow("0D000") << QByteArray("0D000") << "database_error" << false;
    QTest::newRow("XX000") << QByteArray("XX000") << "database_error" << false;
    QTest::newRow("2D000") << QByteArray("2D000") << "database_error" << true;
    QTest::newRow("YE000") << QByteArray("YE000") << "database_error" << true;
    QTest::newRow("07000") << QByteArray("07000") << "database_error" << true;
    QTest::newRow("0a000 lower case") << QByteArray("0a000") << "database_error" << true;
    // clang-format on
}

void DBSignalAdapterTest::classification()
{
    QFETCH(QByteArray, sqlstate);
    QFETCH(QString, signal);
    QFETCH(bool, unknownClass);

    DBSignalAdapter adapter(nullptr);
    const QMetaObject &meta = DBSignalAdapter::staticMetaObject;
    QList<std::pair<QString, QSharedPointer<QSignalSpy>>> spies;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            spies.append({QString::fromLatin1(method.name()),
                          QSharedPointer<QSignalSpy>::create(&adapter, method)});
    }
    QCOMPARE(spies.size(), 9);

    const QString message = QStringLiteral("relation \"live_data\" does not exist on line 42");
    const long sqlerrd[6] = {0, 0, 0, 0, 0, 0};
    const char sqlwarn[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    DebugCapture debug;
    classify_sql_error(&adapter, -400, int(message.size()), message, sqlerrd, sqlwarn,
                       sqlstate.constData());

    for (const auto &[name, spy] : spies) {
        QCOMPARE(spy->count(), name == signal ? 1 : 0);
        if (name == signal)
            QCOMPARE(spy->at(0).at(0).toString(), message); // unchanged, unquoted
    }
    QCOMPARE(debug.lines().size(), unknownClass ? 7 : 6);
    QCOMPARE(debug.lines().contains(QStringLiteral("Unknown SQL State class")), unknownClass);
}

void DBSignalAdapterTest::debugLines()
{
    DBSignalAdapter adapter(nullptr);
    const long sqlerrd[6] = {1, -2, 3, 4, 5, 6};
    const char sqlwarn[8] = {'W', ' ', 'W', ' ', ' ', ' ', ' ', 'X'};
    DebugCapture debug;
    // The message verbatim between the quotes: its own quotes and backslashes unescaped.
    classify_sql_error(&adapter, -400, 46,
                       QStringLiteral(R"(relation "live_data" does not exist in C:\data)"), sqlerrd,
                       sqlwarn, "42P01");
    QCOMPARE(debug.lines(),
             (QStringList{
                 "sqlcode: -400",
                 "sqlerrm.sqlerrml: 46",
                 R"(sqlerrm.sqlerrmc: "relation "live_data" does not exist in C:\data")",
                 "sqlerrd: 1 -2 3 4 5 6",
                 "sqlwarn: W   W         X",
                 "sqlstate: 4 2 P 0 1",
             }));
}

QTEST_GUILESS_MAIN(DBSignalAdapterTest)
#include "tst_dbsignaladapter.moc"
