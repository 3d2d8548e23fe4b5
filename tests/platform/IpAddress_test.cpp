/*
 * Checks how host strings are classified as IPv4, IPv6 or neither, and whether they name the local
 * machine. It then checks the addresses this machine reports for its interfaces and its host name.
 */
#include "platform/IpAddress.h"

#include <gtest/gtest.h>

using namespace vardolin;

TEST(IpAddress, FamilyAndLoopbackOfAHost)
{
    struct Case {
        const char* host;
        IpFamily family;
        bool loopback;
    };
    // Surrounding spaces are ignored, and all of 127.x counts as loopback, also inside an
    // IPv4-mapped IPv6 address. localhost matches in any letter case but has no numeric family.
    // Brackets, three-part or out-of-range IPv4, and bare names give None.
    const Case cases[] = {
        {"192.168.1.20", IpFamily::V4, false},
        {"127.0.0.1", IpFamily::V4, true},
        {"127.0.1.1", IpFamily::V4, true},
        {" 10.0.0.5 ", IpFamily::V4, false},
        {"::1", IpFamily::V6, true},
        {"::ffff:127.0.0.1", IpFamily::V6, true},
        {"::ffff:10.0.0.1", IpFamily::V6, false},
        {"fe80::1", IpFamily::V6, false},
        {"2001:db8::5", IpFamily::V6, false},
        {"localhost", IpFamily::None, true},
        {"LocalHost", IpFamily::None, true},
        {"mail.example.dk", IpFamily::None, false},
        {"256.1.1.1", IpFamily::None, false},
        {"1.2.3", IpFamily::None, false},
        {"[::1]", IpFamily::None, false},
        {"", IpFamily::None, false},
        {"ø.dk", IpFamily::None, false},
    };
    for (const Case& c : cases) {
        const QString host = QString::fromUtf8(c.host);
        EXPECT_EQ(ipFamilyOf(host), c.family) << c.host;
        EXPECT_EQ(isLoopbackHost(host), c.loopback) << c.host;
    }
}

TEST(IpAddress, ThisMachinesAddressesAreNumeric)
{
    const QStringList interfaces = interfaceAddresses();
    EXPECT_TRUE(interfaces.contains(QStringLiteral("127.0.0.1"))) << interfaces.join(u' ').toStdString();
    for (const QString& address : interfaces)
        EXPECT_NE(ipFamilyOf(address), IpFamily::None) << address.toStdString();
    // Host-name lookups are expected to yield only IPv4 addresses, even though interfaces may also
    // list IPv6 ones.
    for (const QString& address : hostNameAddresses())
        EXPECT_EQ(ipFamilyOf(address), IpFamily::V4) << address.toStdString();
}
