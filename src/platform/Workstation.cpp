#include "platform/Workstation.h"

#include "platform/IpAddress.h"

#include <QFile>
#include <QSysInfo>

namespace vardolin {

namespace {

bool isUsableIPv4(const QString& address)
{
    return ipFamilyOf(address) == IpFamily::V4 && !isLoopbackHost(address);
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

QString chooseLocalIPAddress(const QStringList& hostNameAddresses, const QStringList& interfaceAddresses)
{
    for (auto it = hostNameAddresses.crbegin(); it != hostNameAddresses.crend(); ++it) {
        if (isUsableIPv4(*it))
            return it->trimmed();
    }
    for (const QString& address : interfaceAddresses) {
        if (isUsableIPv4(address))
            return address.trimmed();
    }
    return {};
}

QString localIPAddress()
{
    return chooseLocalIPAddress(hostNameAddresses(), interfaceAddresses());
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
