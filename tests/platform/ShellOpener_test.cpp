/*
 * Checks which addresses the shell openers accept. isOpenableUrl and the recording opener are held
 * to one table: web and mail links with something after the scheme, and absolute local files,
 * pass; other schemes, relative paths and empty addresses are refused. The recording opener logs
 * each address under opened() or refused(). The desktop opener is only given addresses it must
 * refuse, so no outside program is started.
 */
#include "platform/ShellOpener.h"

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

TEST(ShellOpener, OpensOnlyWebAddressesMailLinksAndLocalFiles)
{
    struct Case {
        QUrl url;
        bool openable;
    };
    const Case cases[] = {
        {QUrl(QStringLiteral("http://www.example.dk/vare?id=5")), true},
        {QUrl(QStringLiteral("HTTPS://example.dk")), true},
        {QUrl(QStringLiteral("mailto:kunde@example.dk?subject=Ordre")), true},
        {QUrl::fromLocalFile(QStringLiteral("/home/bruger/data/log/FAKTURA NR. 12.pdf")), true},
        {QUrl(QStringLiteral("file:///tmp/x.pdf")), true},
        {QUrl(QStringLiteral("ftp://example.dk/fil")), false},
        {QUrl(QStringLiteral("javascript:alert(1)")), false},
        {QUrl(QStringLiteral("smb://server/share")), false},
        {QUrl(QStringLiteral("data:text/html,<b>x</b>")), false},
        {QUrl(QStringLiteral("relative/path.pdf")), false},
        {QUrl(QStringLiteral("http://")), false},
        {QUrl(QStringLiteral("mailto:")), false},
        {QUrl(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOpenableUrl(c.url), c.openable) << c.url.toString().toStdString();

        // A fresh opener for each case, so the expected counts of one and zero belong to that
        // address alone.
        RecordingShellOpener opener;
        EXPECT_EQ(opener.open(c.url), c.openable) << c.url.toString().toStdString();
        EXPECT_EQ(opener.opened().size(), c.openable ? 1 : 0);
        EXPECT_EQ(opener.refused().size(), c.openable ? 0 : 1);
    }
}

TEST(ShellOpener, DesktopOpenerRefusesOtherSchemesWithoutTouchingTheDesktop)
{
    DesktopShellOpener opener;
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("relative.pdf"))));
}

TEST(ShellOpener, RecordingOpenerCanReportThatTheDesktopFailed)
{
    RecordingShellOpener opener;
    // With the desktop result set to false, open() reports failure but the address is still logged
    // as opened, so a refusal and a desktop failure stay apart.
    opener.setDesktopResult(false);
    const QUrl url(QStringLiteral("https://example.dk"));
    EXPECT_FALSE(opener.open(url));
    ASSERT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(opener.opened().first(), url);
}

} // namespace
