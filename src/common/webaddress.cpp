#include "webaddress.h"

#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>

namespace {
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isEscape(const QString &text, qsizetype at)
{
    return at + 2 < text.size() && text[at] == u'%' && isHexDigit(text[at + 1])
           && isHexDigit(text[at + 2]);
}

// How many bytes the UTF-8 sequence that starts with lead has; 0 for a byte
// that starts none.
int sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xe0) == 0xc0)
        return 2;
    if ((lead & 0xf0) == 0xe0)
        return 3;
    if ((lead & 0xf8) == 0xf0)
        return 4;
    return 0;
}

// A "%" that starts no escape of two hex digits is a "%" of its own.
QString withLiteralPercents(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == u'%'
            && !(i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])))
            result += QLatin1String("25");
    }
    return result;
}

// A user name or password with its escapes decoded where they make UTF-8;
// an escaped byte that makes no letter ("%Be" in "100%Beef") stays as typed,
// rather than become a replacement character.
QString decoded(const QString &text)
{
    QString result;
    for (qsizetype i = 0; i < text.size();) {
        if (!isEscape(text, i)) {
            result += text[i++];
            continue;
        }
        const int length = sequenceLength(uchar(text.mid(i + 1, 2).toUInt(nullptr, 16)));
        QByteArray bytes;
        for (int n = 0; n < length && isEscape(text, i + 3 * n); ++n)
            bytes += char(text.mid(i + 3 * n + 1, 2).toUInt(nullptr, 16));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString letter = length > 0 && bytes.size() == length ? utf8(bytes) : QString();
        if (letter.isEmpty() || utf8.hasError()) {
            result += text.mid(i, 3);
            i += 3;
        } else {
            result += letter;
            i += 3 * length;
        }
    }
    return result;
}

// Where the host of a typed address ends: at its first "/", "?" or "#".
qsizetype authorityEnd(const QString &rest)
{
    qsizetype end = rest.size();
    for (QChar delimiter : {u'/', u'?', u'#'}) {
        const qsizetype at = rest.indexOf(delimiter);
        if (at >= 0)
            end = std::min(end, at);
    }
    return end;
}

constexpr QUrl::ComponentFormattingOption componentForms[]
    = {QUrl::PrettyDecoded, QUrl::FullyEncoded, QUrl::FullyDecoded, QUrl::EncodeUnicode};
} // namespace

WebAddress::Entered WebAddress::entered(const QString &input)
{
    const QString text = input.trimmed();
    Entered result;
    const qsizetype separator = text.indexOf(QLatin1String("://"));
    const QString scheme = separator > 0 ? text.left(separator).toLower() : QString();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        result.problem = tr("The address must begin with http:// or https://");
        return result;
    }
    const QString rest = text.mid(separator + 3);
    const QString authority = rest.left(authorityEnd(rest));
    const QString tail = rest.mid(authority.size());
    // The last "@" before the host ends the user name and password.
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at < 0 && tail.contains(u'@')) {
        // A password with a "/", "?" or "#" in it would end the host there
        // and leave its rest in the path, the query (which is shown) or the
        // fragment: not an address to guess at.
        result.problem = tr("The address has an “@” after its host. Write a “/”, “?” or “#” "
                            "of a password as %2F, %3F or %23, and an “@” in the path as %40.");
        return result;
    }
    const QString hostAndPort = authority.mid(at + 1);
    qsizetype portColon = hostAndPort.indexOf(u':');
    if (hostAndPort.startsWith(u'[')) {
        // An IPv6 address, its colons inside the brackets.
        const qsizetype close = hostAndPort.indexOf(QLatin1String("]:"));
        portColon = close < 0 ? -1 : close + 1;
    }
    if (portColon > 0) {
        bool number = false;
        const int port = hostAndPort.mid(portColon + 1).toInt(&number);
        if (!number || port < 1 || port > 65535
            || hostAndPort.mid(portColon + 1).startsWith(u'+')) {
            // The "port" may be a piece of a password: it is not repeated.
            result.problem = tr("The port after the host is not a number from 1 to 65535. Write "
                                "a “/”, “?” or “#” of a password as %2F, %3F or %23.");
            return result;
        }
    }
    if (hostAndPort.isEmpty() || portColon == 0) {
        result.problem = tr("The address names no host");
        return result;
    }
    // Without the login nothing in it can be mistaken for an "@" of the host.
    QUrl url(scheme + QLatin1String("://") + hostAndPort + withLiteralPercents(tail),
             QUrl::TolerantMode);
    if (at >= 0) {
        const QString login = authority.left(at);
        const qsizetype colon = login.indexOf(u':');
        url.setUserName(decoded(login.left(colon)), QUrl::DecodedMode);
        if (colon >= 0)
            url.setPassword(decoded(login.mid(colon + 1)), QUrl::DecodedMode);
    }
    if (!url.isValid() || url.host().isEmpty()) {
        result.problem = tr("This is not a valid web address");
        return result;
    }
    result.url = url;
    return result;
}

QString WebAddress::shown(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toDisplayString();
}

QString WebAddress::shown(const QString &text)
{
    const Entered address = entered(text);
    if (address.problem.isEmpty())
        return shown(address.url);
    // No address: whatever stands before the last "@" of its host part may
    // be a login.
    const qsizetype separator = text.indexOf(QLatin1String("://"));
    const qsizetype start = separator < 0 ? 0 : separator + 3;
    const QString rest = text.mid(start);
    const qsizetype at = rest.left(authorityEnd(rest)).lastIndexOf(u'@');
    const qsizetype anyAt = rest.lastIndexOf(u'@');
    const qsizetype cut = at >= 0 ? at : anyAt;
    return cut < 0 ? text : text.left(start) + rest.mid(cut + 1);
}

QString WebAddress::withShownAddresses(const QString &message, const QList<QUrl> &urls,
                                       const QString &fallback)
{
    QString text = message;
    for (const QUrl &url : urls) {
        if (url.isEmpty())
            continue;
        const QString shownForm = shown(url);
        for (const QUrl::FormattingOptions form :
             {QUrl::FormattingOptions(QUrl::PrettyDecoded),
              QUrl::FormattingOptions(QUrl::FullyEncoded),
              QUrl::FormattingOptions(QUrl::EncodeUnicode),
              QUrl::FormattingOptions(QUrl::EncodeUnicode | QUrl::EncodeDelimiters)})
            for (const QString &named : {url.toString(form), url.toDisplayString(form),
                                         url.adjusted(QUrl::RemoveFragment).toString(form)})
                if (!named.isEmpty())
                    text.replace(named, shownForm);
    }
    // Qt may have named a login some other way: then the message is not shown.
    for (const QUrl &url : urls) {
        if (url.userName().isEmpty() && url.password().isEmpty())
            continue;
        for (QUrl::ComponentFormattingOption form : componentForms) {
            const QString user = url.userName(form);
            const QString login = user + QLatin1Char(':') + url.password(form);
            if (text.contains(login + QLatin1Char('@'))
                || (!user.isEmpty() && text.contains(user + QLatin1Char('@'))))
                return fallback;
        }
    }
    return text;
}

bool WebAddress::hasNonAsciiLogin(const QUrl &url)
{
    const QString login = url.userName(QUrl::FullyDecoded) + url.password(QUrl::FullyDecoded);
    return std::any_of(login.cbegin(), login.cend(), [](QChar c) { return c.unicode() > 0x7f; });
}

QByteArray WebAddress::basicAuthorization(const QUrl &url)
{
    const QString login
        = url.userName(QUrl::FullyDecoded) + QLatin1Char(':') + url.password(QUrl::FullyDecoded);
    return QByteArrayLiteral("Basic ") + login.toUtf8().toBase64();
}
