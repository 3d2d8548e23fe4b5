/*
 * Tests the workstation identity with fixed inputs and then on this machine: the serial taken from
 * the first usable id file, the chosen local IPv4 address, and the id that joins the two.
 * writeFile and addresses build those inputs, as files in a temporary folder and as string lists.
 */
#include "platform/Workstation.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value; a failed open lets the test go on with a path that may lack the file.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QStringList addresses(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list.append(QString::fromLatin1(t));
    return list;
}

TEST(Workstation, SerialIsTheFirstEightDigitsOfTheMachineIdUpperCased)
{
    QTemporaryDir dir;
    const QString id = writeFile(dir, QStringLiteral("machine-id"),
                                 "3f9a0c1bde2245aa9e1f0b7c6d5e4f30\n");
    EXPECT_EQ(volumeSerialText({id}), QStringLiteral("3F9A0C1B"));
}

TEST(Workstation, SerialFallsBackToTheNextFileAndThenToZeros)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none"));
    const QString garbage = writeFile(dir, QStringLiteral("garbage"), "not an id\n");
    const QString shortId = writeFile(dir, QStringLiteral("short"), "abc\n");
    const QString dbus = writeFile(dir, QStringLiteral("dbus"), "00ab12cd99999999\n");

    // The missing file and the one whose text is not an id are skipped, and the third file's first
    // eight digits are upper-cased to 00AB12CD.
    EXPECT_EQ(volumeSerialText({missing, garbage, dbus}), QStringLiteral("00AB12CD"));
    // Three characters cannot give eight digits, so with no usable file the serial is all zeros,
    // as with an empty list of files.
    EXPECT_EQ(volumeSerialText({missing, garbage, shortId}), QStringLiteral("00000000"));
    EXPECT_EQ(volumeSerialText({}), QStringLiteral("00000000"));
}

TEST(Workstation, SerialOfThisMachineIsEightUpperCaseHexDigits)
{
    static const QRegularExpression eightHex(QStringLiteral("^[0-9A-F]{8}$"));
    const QString serial = volumeSerialText();
    EXPECT_TRUE(eightHex.match(serial).hasMatch()) << serial.toStdString();
    // A second call gives the same text, so the serial does not change between reads.
    EXPECT_EQ(volumeSerialText(), serial); // stable
}

TEST(Workstation, AddressIsTheLastNonLoopbackIPv4OfTheHostName)
{
    struct Case {
        const char* what;
        QStringList hostName;
        QStringList interfaces;
        const char* expected;
    };
    // The host-name addresses are searched from the end for an IPv4 address outside 127.x. Only
    // when none is found does the first such interface address count, and with neither the result
    // is empty.
    const Case cases[] = {
        {"last of several", addresses({"192.168.1.20", "10.0.0.5"}), addresses({"172.16.0.9"}),
         "10.0.0.5"},
        {"loopback at the end skipped", addresses({"192.168.1.20", "127.0.1.1"}),
         addresses({"172.16.0.9"}), "192.168.1.20"},
        {"IPv6 skipped", addresses({"192.168.1.20", "fe80::1", "2001:db8::5"}), {}, "192.168.1.20"},
        {"only loopback: first interface address", addresses({"127.0.1.1"}),
         addresses({"127.0.0.1", "::1", "192.168.7.3", "10.1.1.1"}), "192.168.7.3"},
        {"name not resolved: first interface address", {}, addresses({"10.9.8.7"}), "10.9.8.7"},
        {"nothing at all", addresses({"127.0.1.1"}), addresses({"127.0.0.1", "::1"}), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseLocalIPAddress(c.hostName, c.interfaces), QString::fromLatin1(c.expected))
            << c.what;
    }
}

TEST(Workstation, IdIsTheSerialFollowedDirectlyByTheAddress)
{
    EXPECT_EQ(workstationId(QStringLiteral("1A2B3C4D"), QStringLiteral("192.168.1.20")),
              QStringLiteral("1A2B3C4D192.168.1.20"));
    EXPECT_EQ(workstationId(QStringLiteral("1A2B3C4D"), QString()), QStringLiteral("1A2B3C4D"));

    // This machine: eight digits, then a dotted IPv4 address or nothing.
    static const QRegularExpression idFormat(
        QStringLiteral("^[0-9A-F]{8}(\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3})?$"));
    const QString id = workstationId(volumeSerialText(), localIPAddress());
    EXPECT_TRUE(idFormat.match(id).hasMatch()) << id.toStdString();
    // After the eight-digit serial, the address part must not be a loopback address.
    EXPECT_FALSE(id.mid(8).startsWith(QLatin1String("127.")));
}

TEST(Workstation, ComputerNameIsTheHostName)
{
    EXPECT_EQ(computerName(), QSysInfo::machineHostName());
}

} // namespace
