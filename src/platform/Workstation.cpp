/*
 * Works out this workstation's identity from two parts. One is an eight-digit hexadecimal serial
 * from the first machine-id file that holds one. The other is a non-loopback IPv4 address.
 * workstationId joins the two. A separate check uses /proc to tell whether a process number still
 * belongs to a live process started under this program's name.
 */
#include "platform/Workstation.h"

#include "platform/IpAddress.h"

#include <QFile>
#include <QSysInfo>

#include <optional>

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
    // Fewer than eight characters after trimming cannot hold a serial. For example, "
    // 1a2b3c4d5e\n" trims to ten characters and gives "1A2B3C4D".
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
        // Only the first 256 bytes are read. A file that cannot be opened, or whose text fails the
        // check, passes the turn to the next file.
        const QString serial = serialFromMachineIdText(QString::fromLatin1(file.read(256)));
        if (!serial.isEmpty())
            return serial;
    }
    // The fallback keeps the serial eight characters long, so the id keeps its shape.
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

namespace {

// The name and the state letter of /proc/<pid>/stat ("1234 (vardolin) S ...");
// the name may itself hold blanks and brackets, so it ends at the last ")".
struct ProcessStat {
    QByteArray name;
    char state = 0;
};

std::optional<ProcessStat> readProcessStat(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.read(1024);
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    // Nothing is returned unless both brackets are found in order and at least two bytes follow
    // ")". The state letter sits after the blank that follows the bracket.
    if (open < 0 || close < open || close + 2 >= text.size())
        return std::nullopt;
    // Taking the name up to the last ")" means "1234 (a) b) S" gives the name "a) b" and the state
    // 'S'.
    return ProcessStat{text.mid(open + 1, close - open - 1), text.at(close + 2)};
}

} // namespace

bool processRunsThisProgram(qint64 pid)
{
    if (pid <= 0)
        return false;
    const std::optional<ProcessStat> other = readProcessStat(QStringLiteral("/proc/%1/stat").arg(pid));
    // 'Z' and 'X' mark a process that has ended, so it counts as not running.
    if (!other || other->state == 'Z' || other->state == 'X')
        return false;
    const std::optional<ProcessStat> self = readProcessStat(QStringLiteral("/proc/self/stat"));
    // When this process's own stat cannot be read, any live process with that number counts as
    // this program.
    return !self || self->name == other->name;
}

} // namespace vardolin
