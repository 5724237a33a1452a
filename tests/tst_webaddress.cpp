#include <QtTest>

#include "common/webaddress.h"

// A web interface's address as typed and as shown: read as browsers and curl
// read it, and shown without its user name and password in any encoding.
class WebAddressTest : public QObject
{
    Q_OBJECT

private slots:
    void entered_data();
    void entered();
    void refused_data();
    void refused();
    void shownWithoutLogin_data();
    void shownWithoutLogin();
    void qtMessages_data();
    void qtMessages();
    void basicAuthorization();
};

void WebAddressTest::entered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("user");     // decoded
    QTest::addColumn<QString>("password"); // decoded; "-" for none
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");
    // clang-format off
    QTest::newRow("no login") << "http://weather.example.com/data/foo/" << "" << "-" << "weather.example.com" << -1 << "/data/foo/";
    QTest::newRow("ascii") << "http://bob:s3cret@127.0.0.1:5602/data/x/" << "bob" << "s3cret" << "127.0.0.1" << 5602 << "/data/x/";
    QTest::newRow("user alone") << "http://bob@host/data/x/" << "bob" << "-" << "host" << -1 << "/data/x/";
    QTest::newRow("@ in the password") << "http://bob:Zq9@Sec@127.0.0.1:5602/data/x/" << "bob" << "Zq9@Sec" << "127.0.0.1" << 5602 << "/data/x/";
    QTest::newRow("e-mail as user") << "https://alice@example.com:pw@host/data/x/" << "alice@example.com" << "pw" << "host" << -1 << "/data/x/";
    QTest::newRow("colons and a lone %") << "http://alïce:Zq9@Sec:r%t-ü@127.0.0.1:5602/data/x/" << "alïce" << "Zq9@Sec:r%t-ü" << "127.0.0.1" << 5602 << "/data/x/";
    QTest::newRow("percent-encoded") << "http://b%C3%B6b:Zq9%40Sec@host/data/x/" << "böb" << "Zq9@Sec" << "host" << -1 << "/data/x/";
    QTest::newRow("encoded / ? #") << "http://bob:a%2Fb%3Fc%23d@host/data/x/" << "bob" << "a/b?c#d" << "host" << -1 << "/data/x/";
    QTest::newRow("a valid escape is one") << "http://bob:50%25off@host/" << "bob" << "50%off" << "host" << -1 << "/";
    // Escapes that make no UTF-8 are no letters: they stay as typed.
    QTest::newRow("an escape that makes no text") << "http://b%C3%B6b:100%Beef@host/" << "böb" << "100%Beef" << "host" << -1 << "/";
    QTest::newRow("a letter and a byte after it") << "http://bob:%C3%A4%ce@host/" << "bob" << "ä%ce" << "host" << -1 << "/";
    QTest::newRow("empty password") << "http://bob:@host/" << "bob" << "" << "host" << -1 << "/";
    QTest::newRow("IDN host") << "http://bob:pw@bücher.example/data/x/" << "bob" << "pw" << "xn--bcher-kva.example" << -1 << "/data/x/";
    QTest::newRow("IPv6 with a port") << "http://bob:pw@[::1]:8080/data/" << "bob" << "pw" << "::1" << 8080 << "/data/";
    QTest::newRow("spaces around, capital scheme") << "  HTTPS://host/data/x/ " << "" << "-" << "host" << -1 << "/data/x/";
    // clang-format on
}

void WebAddressTest::entered()
{
    QFETCH(QString, typed);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, path);
    const WebAddress::Entered address = WebAddress::entered(typed);
    QVERIFY2(address.problem.isEmpty(), qPrintable(address.problem));
    QVERIFY(address.url.isValid());
    QCOMPARE(address.url.userName(QUrl::FullyDecoded), user);
    if (password == QLatin1String("-"))
        QVERIFY(address.url.password().isNull());
    else
        QCOMPARE(address.url.password(QUrl::FullyDecoded), password);
    QCOMPARE(address.url.host(), host);
    QCOMPARE(address.url.port(), port);
    QCOMPARE(address.url.path(), path);
    // As the settings keep it, it reads back the same.
    QCOMPARE(WebAddress::entered(address.url.toString()).url, address.url);
}

void WebAddressTest::refused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem"); // its start
    // clang-format off
    QTest::newRow("empty") << "" << "The address must begin with http:// or https://";
    QTest::newRow("no scheme") << "weather.example.com/data/x/" << "The address must begin with";
    QTest::newRow("another scheme") << "ftp://host/data/" << "The address must begin with";
    QTest::newRow("a typo") << "htp://host/data/" << "The address must begin with";
    QTest::newRow("no host") << "http:///data/" << "The address names no host";
    QTest::newRow("login, no host") << "http://bob:pw@/data/" << "The address names no host";
    // A raw "/" in a password ends the host, as in a browser: its first part
    // would be a port, its rest with the "@" the path.
    QTest::newRow("raw / in a password") << "http://bob:a/b@host/data/x/" << "The address has an “@” after its host";
    QTest::newRow("raw / after digits") << "http://bob:12/34@host/data/x/" << "The address has an “@” after its host";
    // So do a "?" and a "#": the rest would be the query, which is shown, or the fragment.
    QTest::newRow("raw ? after digits") << "http://bob:12?34@host/data/x/" << "The address has an “@” after its host";
    QTest::newRow("raw ? in the user") << "http://b?b:pw@host/data/x/" << "The address has an “@” after its host";
    QTest::newRow("raw # after digits") << "http://bob:12#34@host/data/x/" << "The address has an “@” after its host";
    QTest::newRow("a port that is none") << "http://host:ab/data/x/" << "The port after the host";
    QTest::newRow("port out of range") << "http://host:70000/" << "The port after the host";
    QTest::newRow("a space in the host") << "http://ho st/data/" << "This is not a valid web address";
    // clang-format on
}

// What is no http or https address is refused with a reason, which never
// repeats a part that may be a password.
void WebAddressTest::refused()
{
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    const WebAddress::Entered address = WebAddress::entered(typed);
    QVERIFY2(address.problem.startsWith(problem), qPrintable(address.problem));
    QVERIFY(address.url.isEmpty());
    for (const char *secret : {"a/b", "12/34", "12?34", "12#34", "pw"})
        QVERIFY(!address.problem.contains(QLatin1String(secret)));
}

void WebAddressTest::shownWithoutLogin_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("ascii") << "http://bob:s3cret@127.0.0.1:5602/data/x/live.json" << "http://127.0.0.1:5602/data/x/live.json";
    QTest::newRow("non-ASCII, encoded") << "http://b%C3%B6b:Zq9%40Sec@host/data/x/" << "http://host/data/x/";
    QTest::newRow("non-ASCII, raw") << "http://alïce:Zq9@Sec:r%t-ü@host/data/x/" << "http://host/data/x/";
    QTest::newRow("e-mail") << "http://alice@example.com:pw@host/data/x/?station=a#top" << "http://host/data/x/?station=a";
    QTest::newRow("no address") << "http://bob:a/b@host/data/x/" << "http://host/data/x/";
    QTest::newRow("no scheme") << "bob:pw@host/data/x/" << "host/data/x/";
    // clang-format on
}

void WebAddressTest::shownWithoutLogin()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(WebAddress::shown(typed), shown);
}

void WebAddressTest::qtMessages_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("form"); // how Qt writes the address in its message
    const QStringList addresses{QStringLiteral("http://b%C3%B6b:Zq9%40Sec@127.0.0.1:5602/data/x/"),
                                QStringLiteral("http://bob:e@127.0.0.1:5602/data/x/"),
                                QStringLiteral("http://alice@example.com:p%C3%A4ss@h/d/")};
    for (const QString &address : addresses) {
        QTest::addRow("%s, pretty", qPrintable(address)) << address << int(QUrl::PrettyDecoded);
        QTest::addRow("%s, encoded", qPrintable(address)) << address << int(QUrl::FullyEncoded);
    }
}

// Qt's own message names the address with its login: the address is replaced
// as a whole; a short password garbles nothing else.
void WebAddressTest::qtMessages()
{
    QFETCH(QString, typed);
    QFETCH(int, form);
    const QUrl url = WebAddress::entered(typed).url;
    const QString message = QStringLiteral("Error transferring %1 - server replied: Not Found")
                                .arg(url.toString(QUrl::FormattingOptions(form)));
    const QString shown
        = WebAddress::withShownAddresses(message, {url}, QStringLiteral("fallback"));
    QCOMPARE(shown, QStringLiteral("Error transferring %1 - server replied: Not Found")
                        .arg(WebAddress::shown(url)));
}

// A login beyond ASCII in UTF-8, as RFC 7617 has it; an ASCII one as Qt sends it.
void WebAddressTest::basicAuthorization()
{
    const QUrl utf8 = WebAddress::entered(QStringLiteral("http://böb:pässwörd@host/")).url;
    QVERIFY(WebAddress::hasNonAsciiLogin(utf8));
    QCOMPARE(WebAddress::basicAuthorization(utf8),
             "Basic " + QStringLiteral("böb:pässwörd").toUtf8().toBase64());
    const QUrl ascii = WebAddress::entered(QStringLiteral("http://bob:Zq9@Sec@host/")).url;
    QVERIFY(!WebAddress::hasNonAsciiLogin(ascii));
    QCOMPARE(WebAddress::basicAuthorization(ascii),
             "Basic " + QByteArray("bob:Zq9@Sec").toBase64());
}

QTEST_GUILESS_MAIN(WebAddressTest)
#include "tst_webaddress.moc"
