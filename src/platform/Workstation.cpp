#include "platform/Workstation.h"

#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>

namespace vardolin {

namespace {

bool isUsableIPv4(const QHostAddress& address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()
        && !address.isNull();
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

QStringList machineIdFiles()
{
    return {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
}

QString serialFromMachineIdText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 8)
        return {};
    const QString digits = trimmed.left(8);
    for (QChar c : digits) {
        if (!isHexDigit(c))
            return {};
    }
    return digits.toUpper();
}

QString volumeSerialText(const QStringList& files)
{
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString serial = serialFromMachineIdText(QString::fromLatin1(file.read(256)));
        if (!serial.isEmpty())
            return serial;
    }
    return QStringLiteral("00000000");
}

QString chooseLocalIPAddress(const QList<QHostAddress>& hostNameAddresses,
                             const QList<QHostAddress>& interfaceAddresses)
{
    for (auto it = hostNameAddresses.crbegin(); it != hostNameAddresses.crend(); ++it) {
        if (isUsableIPv4(*it))
            return it->toString();
    }
    for (const QHostAddress& address : interfaceAddresses) {
        if (isUsableIPv4(address))
            return address.toString();
    }
    return {};
}

QString localIPAddress()
{
    QList<QHostAddress> hostAddresses;
    const QString name = QHostInfo::localHostName();
    if (!name.isEmpty()) {
        const QHostInfo info = QHostInfo::fromName(name);
        if (info.error() == QHostInfo::NoError)
            hostAddresses = info.addresses();
    }
    return chooseLocalIPAddress(hostAddresses, QNetworkInterface::allAddresses());
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

QString workstationId(const QString& serialText, const QString& address)
{
    return serialText + address;
}

} // namespace vardolin
