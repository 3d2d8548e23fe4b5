#pragma once

#include <QString>
#include <QStringList>

namespace vardolin {

// Numeric host addresses as the program meets them in settings and on this
// machine ("192.168.1.20", "::1", "[::1]" not included).
enum class IpFamily { None, V4, V6 };

// Which kind of numeric address the text is; None for a name or anything else.
IpFamily ipFamilyOf(const QString& text);

// Whether the text is a loopback address (127.0.0.0/8, ::1 or an IPv4
// loopback mapped into IPv6) or the name "localhost".
bool isLoopbackHost(const QString& host);

// The IPv4 addresses of this machine's host name as the resolver gives them
// (Debian maps the name to 127.0.1.1 as well), in its order; empty when the
// name does not resolve.
QStringList hostNameAddresses();
// The addresses of this machine's network interfaces, IPv4 and IPv6, in the
// order the system lists them.
QStringList interfaceAddresses();

} // namespace vardolin
