/*
 * Runs downloadTemplates against a local FTP server that holds the template files under the
 * company's folder. The tests check how the typed access code, the configured code, the login and
 * the folder decide the outcome, and that a failed file leaves the old local copy in place. They
 * also cover how templateDownloadAccount picks the host and user from the settings.
 */
#include "documents/TemplateDownload.h"

#include "shell/LocalSettings.h"
#include "support/FileBytes.h"
#include "support/LocalPeers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// An FTP server with the company's templates below "vardolin/Festudlejning".
class TemplateDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every server copy holds "ny " plus its name, so a fetched file can be told apart from an
        // older local one.
        for (const QString& name : templateFiles())
            writeBytes(serverFile(name), "ny " + name.toUtf8());
        peer = std::make_unique<FtpPeer>(root.path(), QStringLiteral("Festudlejning"), QStringLiteral("tesmuq2741"));
        ASSERT_TRUE(peer->started()) << peer->errorText().toStdString();
        // The fields are host, user, password, access code and company. The access code is the one
        // the tests type in.
        account = {peer->host(), QStringLiteral("Festudlejning"), QStringLiteral("tesmuq2741"),
                   QStringLiteral("DubeLorK"), QStringLiteral("Festudlejning")};
    }

    QString serverFile(const QString& name) const
    {
        return root.filePath(QStringLiteral("vardolin/Festudlejning/") + name);
    }
    QString dataFolder() const { return data.path() + QLatin1Char('/'); }

    QTemporaryDir root;
    QTemporaryDir data;
    std::unique_ptr<FtpPeer> peer;
    TemplateDownloadAccount account;
};

TEST_F(TemplateDownloadTest, EveryFileIsFetched)
{
    // An older local copy already exists and must be overwritten.
    writeBytes(dataFolder() + QStringLiteral("ordre.rtm"), "gammel");
    const TemplateDownloadResult result = downloadTemplates(account, QStringLiteral("DubeLorK"), dataFolder());
    EXPECT_EQ(result.outcome, TemplateDownloadOutcome::Fetched);
    EXPECT_EQ(result.message, "Filer hentet");
    for (const QString& name : templateFiles())
        EXPECT_EQ(readBytes(dataFolder() + name), "ny " + name.toUtf8()) << name.toStdString();
    // Nothing but the files themselves is left behind.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files).size(), templateFiles().size());
}

TEST_F(TemplateDownloadTest, AMissingFileIsNamedAndTheOldCopyKept)
{
    ASSERT_TRUE(QFile::remove(serverFile(QStringLiteral("kred.rtm"))));
    writeBytes(dataFolder() + QStringLiteral("kred.rtm"), "gammel kreditnota");
    const TemplateDownloadResult result = downloadTemplates(account, QStringLiteral("DubeLorK"), dataFolder());
    // A missing server file does not change the outcome. It is only named in the message and
    // listed in failed, while the other files are still fetched.
    EXPECT_EQ(result.outcome, TemplateDownloadOutcome::Fetched);
    EXPECT_EQ(result.message, "fejl ved henting af kred.rtm,");
    EXPECT_EQ(result.failed, QStringList{QStringLiteral("kred.rtm")});
    EXPECT_EQ(readBytes(dataFolder() + QStringLiteral("kred.rtm")), "gammel kreditnota");
    EXPECT_EQ(readBytes(dataFolder() + QStringLiteral("folge.rtm")), "ny folge.rtm");
    EXPECT_EQ(readBytes(dataFolder() + QStringLiteral("filer.txt")), "ny filer.txt");
}

TEST_F(TemplateDownloadTest, TheAccessCodeIsExact)
{
    // The server is gone: a connection would fail with another message.
    peer.reset();
    // The code must match exactly, so a different case, a trailing space or an empty answer is
    // refused.
    for (const char* typed : {"dubelork", "DUBELORK", "DubeLorK ", ""}) {
        const TemplateDownloadResult result = downloadTemplates(account, QString::fromUtf8(typed), dataFolder());
        EXPECT_EQ(result.outcome, TemplateDownloadOutcome::WrongCode) << typed;
        EXPECT_EQ(result.message, "Password forkert");
    }
    // A refused code writes nothing to the data folder.
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(TemplateDownloadTest, NoConfiguredCodeOpensNothingNotEvenForAnEmptyAnswer)
{
    TemplateDownloadAccount noCode = account;
    noCode.accessCode.clear();
    // With no code configured, every answer is turned away, even an empty one that would equal the
    // empty code.
    for (const char* typed : {"", "DubeLorK"}) {
        const TemplateDownloadResult result = downloadTemplates(noCode, QString::fromUtf8(typed), dataFolder());
        EXPECT_EQ(result.outcome, TemplateDownloadOutcome::NotConfigured) << typed;
        EXPECT_TRUE(result.message.contains(QStringLiteral("skabelonadgang"))) << result.message.toStdString();
    }
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(TemplateDownloadTest, ALogInOrFolderThatFailsFetchesNothing)
{
    TemplateDownloadAccount wrong = account;
    wrong.password = QStringLiteral("forkert");
    // A wrong password fails at login, and the message names the host.
    TemplateDownloadResult result = downloadTemplates(wrong, QStringLiteral("DubeLorK"), dataFolder());
    EXPECT_EQ(result.outcome, TemplateDownloadOutcome::NotConnected);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Kan ikke forbinde til FTP-serveren ") + account.host))
        << result.message.toStdString();

    TemplateDownloadAccount otherCompany = account;
    otherCompany.company = QStringLiteral("Andet firma");
    // The login works, but the company's folder does not exist on the server.
    result = downloadTemplates(otherCompany, QStringLiteral("DubeLorK"), dataFolder());
    EXPECT_EQ(result.outcome, TemplateDownloadOutcome::NotConnected);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Kan ikke åbne mappen Andet firma"))) << result.message.toStdString();
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files).isEmpty());

    TemplateDownloadAccount none = account;
    none.host.clear();
    // Without a host there is nothing to connect to, so the result is NotConfigured rather than
    // NotConnected.
    EXPECT_EQ(downloadTemplates(none, QStringLiteral("DubeLorK"), dataFolder()).outcome,
              TemplateDownloadOutcome::NotConfigured);
}

TEST(TemplateDownloadAccount, FromTheSettings)
{
    OutsideAddresses addresses;
    // A default OutsideAddresses already carries the access code the tests type.
    EXPECT_EQ(addresses.templateAccessCode, "DubeLorK");
    TemplateDownloadAccount account = templateDownloadAccount(addresses, QStringLiteral("Firma"), QStringLiteral("ftp.setup.dk"));
    // With no other host set, the host comes from the setup argument, and the user and company
    // from the company name.
    EXPECT_EQ(account.host, "ftp.setup.dk");
    EXPECT_EQ(account.user, "Firma");
    EXPECT_EQ(account.password, "tesmuq2741");
    EXPECT_EQ(account.company, "Firma");
    addresses.shopFtpHost = QStringLiteral("ftp.shop.dk");
    // A shop FTP host takes precedence over the setup host.
    EXPECT_EQ(templateDownloadAccount(addresses, {}, QStringLiteral("ftp.setup.dk")).host, "ftp.shop.dk");
    addresses.templateFtpHost = QStringLiteral("skabeloner.dk:2121");
    addresses.templateFtpUser = QStringLiteral("bruger");
    account = templateDownloadAccount(addresses, QStringLiteral("Firma"), {});
    // A template FTP host and user take precedence over the others.
    EXPECT_EQ(account.host, "skabeloner.dk:2121");
    EXPECT_EQ(account.user, "bruger");
}

} // namespace
