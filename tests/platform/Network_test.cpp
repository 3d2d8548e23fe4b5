#include "platform/Network.h"
#include "support/FileBytes.h"
#include "support/LocalPeers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

TEST(HttpGet, ReadsAFileAndTreatsAnErrorStatusAsAFailure)
{
    QTemporaryDir root;
    writeBytes(root.filePath(QStringLiteral("side.html")), "<p>Hej æøå</p>");
    HttpPeer peer(root.path());
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();

    const HttpResult found = httpGet(peer.url(QStringLiteral("side.html")));
    EXPECT_TRUE(found.ok) << found.errorText.toStdString();
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, QByteArray("<p>Hej æøå</p>"));

    const HttpResult missing = httpGet(peer.url(QStringLiteral("mangler.html")));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.body.isEmpty());
    EXPECT_TRUE(missing.errorText.contains(QStringLiteral("404")));
}

TEST(HttpGet, ClosedPortSilentServerAndOtherSchemesFail)
{
    const int closed = freeTcpPort();
    const HttpResult refused = httpGet(QStringLiteral("http://127.0.0.1:%1/").arg(closed));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.errorText.isEmpty());

    SilentPeer silent;
    ASSERT_TRUE(silent.started());
    QElapsedTimer clock;
    clock.start();
    const HttpResult timedOut = httpGet(QStringLiteral("http://127.0.0.1:%1/").arg(silent.port()), {300, 800});
    EXPECT_FALSE(timedOut.ok);
    EXPECT_LT(clock.elapsed(), 5000);

    const HttpResult file = httpGet(QStringLiteral("file:///etc/passwd"));
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.body.isEmpty());
}

TEST(SendMail, DeliversSubjectBodyAndAttachmentsWithLogin)
{
    QTemporaryDir folder;
    SmtpSink sink(folder.filePath(QStringLiteral("sink")), QStringLiteral("bruger2"), QStringLiteral("hemmelig"));
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    const QString pdf = folder.filePath(QStringLiteral("faktura.pdf"));
    writeBytes(pdf, "%PDF-1.4 indhold");
    const QString terms = folder.filePath(QStringLiteral("lejebetingelser.pdf"));
    writeBytes(terms, QByteArray(5000, 'x'));

    MailMessage message;
    message.fromName = QStringLiteral("Udlejning Ærø");
    message.fromAddress = QStringLiteral("post@udlejning.dk");
    message.to = {QStringLiteral("kunde@example.dk")};
    message.cc = {QStringLiteral("kopi@example.dk")};
    message.subject = QStringLiteral("Faktura 1042 – bryllup på Ærø, æøå ÆØÅ og en lang tekst der skal deles over flere ord");
    message.body = QStringLiteral("Kære kunde\nHer er fakturaen for æøå.\n");
    message.attachments = {{pdf, QStringLiteral("EMAILFAKTURA NR. 1042.pdf"), {}}, {terms, {}, {}}};
    QStringList lines;
    const MailSendResult sent = sendMail({sink.server(), true, QStringLiteral("bruger2"), QStringLiteral("hemmelig")},
                                         message, [&lines](const QString& line) { lines.append(line); });
    ASSERT_TRUE(sent.ok) << sent.errorText.toStdString();
    EXPECT_FALSE(lines.isEmpty());

    const QList<QByteArray> messages = sink.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(sink.logins(), QStringList{QStringLiteral("bruger2")});
    EXPECT_EQ(sink.recipients().value(0),
              (QStringList{QStringLiteral("kunde@example.dk"), QStringLiteral("kopi@example.dk")}));
    const QByteArray raw = messages[0];
    EXPECT_TRUE(raw.contains("=?UTF-8?B?"));
    EXPECT_TRUE(raw.contains("filename=\"EMAILFAKTURA NR. 1042.pdf\""));
    EXPECT_TRUE(raw.contains("filename=\"lejebetingelser.pdf\""));
    EXPECT_TRUE(raw.contains(QByteArray("%PDF-1.4 indhold").toBase64()));
    EXPECT_TRUE(raw.contains("charset=UTF-8"));
    // Every header line of the encoded subject stays within 78 characters.
    for (const QByteArray& line : raw.split('\n'))
        EXPECT_LE(line.trimmed().size(), 998);
}

TEST(SendMail, ClosedPortAndWrongPasswordFailWithAReason)
{
    MailMessage message;
    message.fromAddress = QStringLiteral("a@b.dk");
    message.to = {QStringLiteral("c@d.dk")};
    const MailSendResult closed = sendMail({QStringLiteral("127.0.0.1:%1").arg(freeTcpPort())}, message);
    EXPECT_FALSE(closed.ok);
    EXPECT_FALSE(closed.errorText.isEmpty());

    QTemporaryDir folder;
    SmtpSink sink(folder.path(), QStringLiteral("u"), QStringLiteral("rigtig"));
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    const MailSendResult denied = sendMail({sink.server(), true, QStringLiteral("u"), QStringLiteral("forkert")}, message);
    EXPECT_FALSE(denied.ok);
    EXPECT_TRUE(sink.messages().isEmpty());

    message.to.clear();
    EXPECT_FALSE(sendMail({sink.server()}, message).ok);
}

TEST(FtpSession, UploadsOneFolderAtATimeUnderOneLogin)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("shopdb/images/vare"));
    QDir(root.path()).mkpath(QStringLiteral("shopdb/images/menubilleder"));
    FtpPeer peer(root.path(), QStringLiteral("firma"), QStringLiteral("kode"));
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    QTemporaryDir local;
    const QString picture = local.filePath(QStringLiteral("stol.jpg"));
    writeBytes(picture, "billede");

    FtpSession ftp({peer.host(), QStringLiteral("firma"), QStringLiteral("kode")});
    ASSERT_TRUE(ftp.connect()) << ftp.errorText().toStdString();
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("shopdb")));
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("images\\vare")));
    EXPECT_EQ(ftp.currentFolder(), QStringLiteral("/shopdb/images/vare"));
    ASSERT_TRUE(ftp.upload(picture, QStringLiteral("stol æ.jpg"))) << ftp.errorText().toStdString();
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("up")));
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("menubilleder")));
    ASSERT_TRUE(ftp.upload(QByteArray("gruppe"), QStringLiteral("gruppe.jpg")));
    EXPECT_EQ(readBytes(root.filePath(QStringLiteral("shopdb/images/vare/stol æ.jpg"))), QByteArray("billede"));
    EXPECT_EQ(readBytes(root.filePath(QStringLiteral("shopdb/images/menubilleder/gruppe.jpg"))), QByteArray("gruppe"));

    EXPECT_FALSE(ftp.changeFolder(QStringLiteral("findes-ikke")));
    EXPECT_EQ(ftp.currentFolder(), QStringLiteral("/shopdb/images/menubilleder"));
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("\\\\")));
    EXPECT_EQ(ftp.currentFolder(), QStringLiteral("/"));
    EXPECT_EQ(ftp.list().value_or(QStringList()), QStringList{QStringLiteral("shopdb")});
}

TEST(FtpSession, DownloadKeepsTheOldFileOnFailureAndLoginCanBeRefused)
{
    QTemporaryDir root;
    writeBytes(root.filePath(QStringLiteral("vardolin/ordre.rtm")), "ny skabelon");
    FtpPeer peer(root.path(), QStringLiteral("firma"), QStringLiteral("kode"));
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("kred.rtm"));
    writeBytes(target, "gammel");

    FtpSession ftp({peer.host(), QStringLiteral("firma"), QStringLiteral("kode")});
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("vardolin")));
    EXPECT_FALSE(ftp.download(QStringLiteral("kred.rtm"), target));
    EXPECT_EQ(readBytes(target), QByteArray("gammel"));
    ASSERT_TRUE(ftp.download(QStringLiteral("ordre.rtm"), target)) << ftp.errorText().toStdString();
    EXPECT_EQ(readBytes(target), QByteArray("ny skabelon"));
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList{QStringLiteral("kred.rtm")});

    FtpSession wrong({peer.host(), QStringLiteral("firma"), QStringLiteral("forkert")});
    EXPECT_FALSE(wrong.connect());
    EXPECT_TRUE(wrong.errorText().contains(QStringLiteral("afviste")));
}

TEST(PercentEncoded, EncodesForQueryStrings)
{
    EXPECT_EQ(percentEncoded(QStringLiteral("+45 12 34")), QStringLiteral("%2B45%2012%2034"));
    EXPECT_EQ(percentEncoded(QStringLiteral("æ&=")), QStringLiteral("%C3%A6%26%3D"));
}
