// Feeds arbitrary text (UTF-8) to the web address as the user types it, and
// checks what the client makes of an address that reads: what it shows has
// no login, and what it stores reads back as the same address.

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

#include "common/webaddress.h"
#include "fuzzsupport.h"

namespace {
void check(bool holds, const char *what, const QString &text)
{
    if (!holds)
        qFatal("%s: \"%s\"", what, qPrintable(text));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
    const WebAddress::Entered entered = WebAddress::entered(text);
    WebAddress::shown(text);
    WebAddress::withShownAddresses(text, {entered.url}, QStringLiteral("fallback"));
    if (!entered.problem.isEmpty()) {
        check(entered.url.isEmpty(), "an address with a problem", text);
        return 0;
    }
    const QUrl &url = entered.url;
    check(url.isValid() && !url.host().isEmpty()
              && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")),
          "an address without a host, or not of the web", text);
    const QString shown = WebAddress::shown(url);
    check(QUrl(shown).userInfo().isEmpty(), "a login shown", text);
    // The settings keep the address as text (its password apart), and the
    // requests are made from the text with the password. Left out: a text
    // that ends in a space (a path or query ending in "%20", which Qt's text
    // decodes), as a typed one is read without it; and one without a user
    // name (a password alone kept apart, an empty login) whose path or
    // fragment holds an "@": it then stands after the host, refused as typed.
    for (const QUrl &stored : {url, url.adjusted(QUrl::RemovePassword)}) {
        const QString storedText = stored.toString();
        if (storedText != storedText.trimmed()
            || (stored.userInfo().isEmpty() && storedText.contains(u'@')))
            continue;
        const WebAddress::Entered again = WebAddress::entered(storedText);
        check(again.problem.isEmpty() && again.url == stored, "a stored address read otherwise",
              text);
    }
    WebAddress::hasNonAsciiLogin(url);
    WebAddress::basicAuthorization(url);
    // A message that names the address names it as it is shown, or is not shown.
    const QString fallback = QStringLiteral("fallback");
    const QString message = WebAddress::withShownAddresses(url.toString(), {url}, fallback);
    check(message == shown || message == fallback, "a message with the address otherwise", text);
    return 0;
}
