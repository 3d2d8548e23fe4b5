/*
 * Address helpers over the POSIX socket calls. inet_pton classifies and checks typed host text,
 * getaddrinfo resolves this machine's host name to IPv4 addresses, and getifaddrs lists the
 * interface addresses. addressText turns a sockaddr from either list into numeric text, and gives
 * empty for other families, which the callers drop.
 */
#include "platform/IpAddress.h"

#include <QSysInfo>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace vardolin {

namespace {

QString addressText(const sockaddr* address)
{
    // Sized for the longest IPv6 text, so an IPv4 text fits as well.
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        if (inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text))
            return QString::fromLatin1(text);
    } else if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        if (inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text))
            return QString::fromLatin1(text);
    }
    return {};
}

} // namespace

IpFamily ipFamilyOf(const QString& text)
{
    // A letter outside Latin-1 becomes "?", which no address holds.
    const QByteArray bytes = text.trimmed().toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, bytes.constData(), &v4) == 1)
        return IpFamily::V4;
    in6_addr v6{};
    if (inet_pton(AF_INET6, bytes.constData(), &v6) == 1)
        return IpFamily::V6;
    return IpFamily::None;
}

bool isLoopbackHost(const QString& host)
{
    const QString name = host.trimmed();
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray bytes = name.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, bytes.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, bytes.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

QStringList hostNameAddresses()
{
    QStringList found;
    const QByteArray name = QSysInfo::machineHostName().toLocal8Bit();
    if (name.isEmpty())
        return found;
    addrinfo hints{};
    // IPv4 only; SOCK_STREAM limits results to one entry per address and socket type, and contains
    // below still drops any repeats.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &result) != 0)
        return found;
    for (const addrinfo* entry = result; entry; entry = entry->ai_next) {
        const QString text = addressText(entry->ai_addr);
        if (!text.isEmpty() && !found.contains(text))
            found.append(text);
    }
    // Freed only after every text has been copied out of the list.
    freeaddrinfo(result);
    return found;
}

QStringList interfaceAddresses()
{
    QStringList found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface entry can have no address, which is skipped.
        if (!entry->ifa_addr)
            continue;
        const QString text = addressText(entry->ifa_addr);
        // Unlike the host-name list there is no de-duplication: an address on two interfaces
        // appears twice.
        if (!text.isEmpty())
            found.append(text);
    }
    freeifaddrs(list);
    return found;
}

} // namespace vardolin
