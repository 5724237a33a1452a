#include <QtTest>

#include <QTemporaryDir>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "privacy/processprivacy.h"

// After keepProcessPrivate(), as the client is from its start: what it makes
// is its user's alone, whatever umask it was given, and it leaves no core.
class ProcessPrivacyTest : public QObject
{
    Q_OBJECT

private slots:
    void keptToItsUser();
};

void ProcessPrivacyTest::keptToItsUser()
{
    ::umask(022); // as most sessions start programs
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    keepProcessPrivate();

    QFile file(dir.filePath(QStringLiteral("history.sqlite")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("folder")))
                 & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    struct rlimit core = {};
    QCOMPARE(::getrlimit(RLIMIT_CORE, &core), 0);
    QCOMPARE(core.rlim_cur, rlim_t(0));
}

QTEST_GUILESS_MAIN(ProcessPrivacyTest)
#include "tst_processprivacy.moc"
