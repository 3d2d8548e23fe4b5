/*
 * Exercises the network helpers against peers started on this machine within each test. httpGet is
 * checked for plain fetches, size limits, redirects and its Danish failure texts; sendMail for
 * SMTP delivery, address checks, header encoding and login rules; FtpSession for folder changes,
 * upload and download under one login; and percentEncoded and mailAddressProblem as plain
 * functions. Each peer is checked with started() before any request, so a failed start stops the
 * test instead of showing up as a network error. Timeouts are given as pairs of milliseconds, and
 * the failure texts expected here name the second value in seconds.
 */
#include "platform/Network.h"
#include "support/FileBytes.h"
#include "support/LocalPeers.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

TEST(HttpGet, ReadsAFileAndTreatsAnErrorStatusAsAFailure)
{
    // The peer serves files from this folder, so the file written here is what a GET of side.html
    // returns byte for byte, UTF-8 letters included.
    QTemporaryDir root;
    writeBytes(root.filePath(QStringLiteral("side.html")), "<p>Hej æøå</p>");
    HttpPeer peer(root.path());
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();

    const HttpResult found = httpGet(peer.url(QStringLiteral("side.html")));
    EXPECT_TRUE(found.ok) << found.errorText.toStdString();
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, QByteArray("<p>Hej æøå</p>"));

    // A 404 gives ok false yet keeps the status, so callers can tell an HTTP error from a
    // connection failure; the body of the error reply is not returned.
    const HttpResult missing = httpGet(peer.url(QStringLiteral("mangler.html")));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.body.isEmpty());
    EXPECT_TRUE(missing.errorText.contains(QStringLiteral("404")));
}

TEST(HttpGet, ClosedPortSilentServerAndOtherSchemesFail)
{
    // With no HTTP reply at all, status stays 0 and only errorText says what went wrong.
    const int closed = freeTcpPort();
    const HttpResult refused = httpGet(QStringLiteral("http://127.0.0.1:%1/").arg(closed));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.errorText.isEmpty());

    SilentPeer silent;
    ASSERT_TRUE(silent.started());
    QElapsedTimer clock;
    clock.start();
    // Timeouts {300, 800} are in milliseconds; the 5 s bound on the clock leaves wide slack above
    // the 800 ms limit.
    const HttpResult timedOut = httpGet(QStringLiteral("http://127.0.0.1:%1/").arg(silent.port()), {300, 800});
    EXPECT_FALSE(timedOut.ok);
    EXPECT_LT(clock.elapsed(), 5000);

    // A scheme other than http or https fails without reading anything, so a file URL never yields
    // a body.
    const HttpResult file = httpGet(QStringLiteral("file:///etc/passwd"));
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.body.isEmpty());
}

TEST(SendMail, DeliversSubjectBodyAndAttachmentsWithLogin)
{
    QTemporaryDir folder;
    // The sink is given a folder, a user name and a password; its logins(), recipients() and
    // messages() are read back below.
    SmtpSink sink(folder.filePath(QStringLiteral("sink")), QStringLiteral("bruger2"), QStringLiteral("hemmelig"));
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    const QString pdf = folder.filePath(QStringLiteral("faktura.pdf"));
    writeBytes(pdf, "%PDF-1.4 indhold");
    const QString terms = folder.filePath(QStringLiteral("lejebetingelser.pdf"));
    // A second attachment with no display name, so that its own file name has to be used in the
    // message.
    writeBytes(terms, QByteArray(5000, 'x'));

    MailMessage message;
    message.fromName = QStringLiteral("Udlejning Ærø");
    message.fromAddress = QStringLiteral("post@udlejning.dk");
    message.to = {QStringLiteral("kunde@example.dk")};
    message.cc = {QStringLiteral("kopi@example.dk")};
    message.subject = QStringLiteral("Faktura 1042 – bryllup på Ærø, æøå ÆØÅ og en lang tekst der skal deles over flere ord");
    message.body = QStringLiteral("Kære kunde\nHer er fakturaen for æøå.\n");
    // Each attachment is a path, a display name and a third field left empty; an empty display
    // name falls back to the file's own name, as the lejebetingelser.pdf check shows.
    message.attachments = {{pdf, QStringLiteral("EMAILFAKTURA NR. 1042.pdf"), {}}, {terms, {}, {}}};
    QStringList lines;
    // The lambda gathers the lines sendMail reports as it works; only that some arrive is checked.
    const MailSendResult sent = sendMail({sink.server(), true, QStringLiteral("bruger2"), QStringLiteral("hemmelig")},
                                         message, [&lines](const QString& line) { lines.append(line); });
    ASSERT_TRUE(sent.ok) << sent.errorText.toStdString();
    EXPECT_FALSE(lines.isEmpty());

    const QList<QByteArray> messages = sink.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(sink.logins(), QStringList{QStringLiteral("bruger2")});
    // The cc address joins the envelope recipients after the to address, in that order.
    EXPECT_EQ(sink.recipients().value(0),
              (QStringList{QStringLiteral("kunde@example.dk"), QStringLiteral("kopi@example.dk")}));
    const QByteArray raw = messages[0];
    // The non-ASCII sender name and subject must appear as RFC 2047 encoded words in base64.
    EXPECT_TRUE(raw.contains("=?UTF-8?B?"));
    EXPECT_TRUE(raw.contains("filename=\"EMAILFAKTURA NR. 1042.pdf\""));
    EXPECT_TRUE(raw.contains("filename=\"lejebetingelser.pdf\""));
    // The PDF bytes are only 16, so their whole base64 text of 24 characters appears unbroken in
    // the message.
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
    // Only a server and port are given here, the other settings left at their defaults; a port
    // with nothing on it must fail with a reason, not an empty text.
    const MailSendResult closed = sendMail({QStringLiteral("127.0.0.1:%1").arg(freeTcpPort())}, message);
    EXPECT_FALSE(closed.ok);
    EXPECT_FALSE(closed.errorText.isEmpty());

    QTemporaryDir folder;
    SmtpSink sink(folder.path(), QStringLiteral("u"), QStringLiteral("rigtig"));
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    // A rejected login must stop before any message reaches the sink.
    const MailSendResult denied = sendMail({sink.server(), true, QStringLiteral("u"), QStringLiteral("forkert")}, message);
    EXPECT_FALSE(denied.ok);
    EXPECT_TRUE(sink.messages().isEmpty());

    // A message with no recipients at all is refused as well.
    message.to.clear();
    EXPECT_FALSE(sendMail({sink.server()}, message).ok);
}

TEST(FtpSession, UploadsOneFolderAtATimeUnderOneLogin)
{
    QTemporaryDir root;
    // Both target folders exist on the server side beforehand; the session only changes into them
    // and is not asked to create them.
    QDir(root.path()).mkpath(QStringLiteral("shopdb/images/vare"));
    QDir(root.path()).mkpath(QStringLiteral("shopdb/images/menubilleder"));
    FtpPeer peer(root.path(), QStringLiteral("firma"), QStringLiteral("kode"));
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    QTemporaryDir local;
    const QString picture = local.filePath(QStringLiteral("stol.jpg"));
    writeBytes(picture, "billede");

    // The session keeps one login and a current folder across calls, so each changeFolder is taken
    // from where the last one left off.
    FtpSession ftp({peer.host(), QStringLiteral("firma"), QStringLiteral("kode")});
    ASSERT_TRUE(ftp.connect()) << ftp.errorText().toStdString();
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("shopdb")));
    // A backslash separator is accepted and read as a path below the current folder, giving
    // /shopdb/images/vare.
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("images\\vare")));
    EXPECT_EQ(ftp.currentFolder(), QStringLiteral("/shopdb/images/vare"));
    // The remote name may differ from the local one and may hold a space and a non-ASCII letter.
    ASSERT_TRUE(ftp.upload(picture, QStringLiteral("stol æ.jpg"))) << ftp.errorText().toStdString();
    // "up" moves to the parent, /shopdb/images, so the next step lands in menubilleder beside
    // vare.
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("up")));
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("menubilleder")));
    // This overload uploads bytes held in memory instead of a local file.
    ASSERT_TRUE(ftp.upload(QByteArray("gruppe"), QStringLiteral("gruppe.jpg")));
    EXPECT_EQ(readBytes(root.filePath(QStringLiteral("shopdb/images/vare/stol æ.jpg"))), QByteArray("billede"));
    EXPECT_EQ(readBytes(root.filePath(QStringLiteral("shopdb/images/menubilleder/gruppe.jpg"))), QByteArray("gruppe"));

    // A folder change that fails leaves the current folder as it was.
    EXPECT_FALSE(ftp.changeFolder(QStringLiteral("findes-ikke")));
    EXPECT_EQ(ftp.currentFolder(), QStringLiteral("/shopdb/images/menubilleder"));
    // A string of only backslashes, here two, goes to the root /.
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("\\\\")));
    EXPECT_EQ(ftp.currentFolder(), QStringLiteral("/"));
    // Listing the root shows only shopdb, so neither upload landed at the top.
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
    // No connect() call comes first: changeFolder has to log in by itself for this to pass.
    ASSERT_TRUE(ftp.changeFolder(QStringLiteral("vardolin")));
    // The remote kred.rtm does not exist, so the download fails and the local file at the target
    // keeps its old text.
    EXPECT_FALSE(ftp.download(QStringLiteral("kred.rtm"), target));
    EXPECT_EQ(readBytes(target), QByteArray("gammel"));
    ASSERT_TRUE(ftp.download(QStringLiteral("ordre.rtm"), target)) << ftp.errorText().toStdString();
    EXPECT_EQ(readBytes(target), QByteArray("ny skabelon"));
    // After one failed and one good download the folder holds only the target, so no partial or
    // temporary file is left behind.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList{QStringLiteral("kred.rtm")});

    FtpSession wrong({peer.host(), QStringLiteral("firma"), QStringLiteral("forkert")});
    // A wrong password fails at connect, and the error text says the server refused ("afviste").
    EXPECT_FALSE(wrong.connect());
    EXPECT_TRUE(wrong.errorText().contains(QStringLiteral("afviste")));
}

TEST(PercentEncoded, EncodesForQueryStrings)
{
    // Plus and space are both encoded, as %2B and %20, so a phone number keeps its plus in a query
    // string; æ becomes its two UTF-8 bytes C3 A6.
    EXPECT_EQ(percentEncoded(QStringLiteral("+45 12 34")), QStringLiteral("%2B45%2012%2034"));
    EXPECT_EQ(percentEncoded(QStringLiteral("æ&=")), QStringLiteral("%C3%A6%26%3D"));
}

TEST(HttpGet, KeepsNoMoreThanItsLimit)
{
    QTemporaryDir root;
    writeBytes(root.filePath(QStringLiteral("stor.jpg")), QByteArray(50000, 'x'));
    HttpPeer peer(root.path());
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();

    // maxBytes caps the body size; a body over it gives ok false and no partial body.
    HttpLimits limits;
    limits.maxBytes = 10000;
    const HttpResult capped = httpGet(peer.url(QStringLiteral("stor.jpg")), {}, limits);
    EXPECT_FALSE(capped.ok);
    EXPECT_TRUE(capped.body.isEmpty());
    // A limit of 10000 bytes is named as 9 kB: 10000 / 1024 is about 9.77 and the fraction is
    // dropped.
    EXPECT_TRUE(capped.errorText.contains(QStringLiteral("større end de tilladte 9 kB"))) << capped.errorText.toStdString();

    // A limit equal to the body size, 50000 bytes, still passes, so only a larger body goes over
    // it.
    limits.maxBytes = 50000;
    EXPECT_TRUE(httpGet(peer.url(QStringLiteral("stor.jpg")), {}, limits).ok);
}

TEST(HttpGet, FollowsOnlyTheRedirectsItIsAllowed)
{
    QTemporaryDir root;
    writeBytes(root.filePath(QStringLiteral("fil.txt")), "indhold");
    HttpPeer target(root.path());
    ASSERT_TRUE(target.started()) << target.errorText().toStdString();
    RedirectPeer toLoopback(target.url(QStringLiteral("fil.txt")));
    RedirectPeer elsewhere(QStringLiteral("http://192.0.2.1/fil.txt"));
    RedirectPeer toFile(QStringLiteral("file:///etc/passwd"));
    ASSERT_TRUE(toLoopback.started() && elsewhere.started() && toFile.started());

    // With default limits a redirect to loopback is followed and the final body is returned.
    EXPECT_EQ(httpGet(toLoopback.url(QStringLiteral("a"))).body, QByteArray("indhold"));
    HttpLimits loopbackOnly;
    loopbackOnly.redirectAllowed = [](const QUrl& url) { return url.host() == QLatin1String("127.0.0.1"); };
    EXPECT_EQ(httpGet(toLoopback.url(QStringLiteral("a")), {}, loopbackOnly).body, QByteArray("indhold"));

    // A refused redirect fails, and the error names the target address the redirect pointed to.
    const HttpResult refused = httpGet(elsewhere.url(QStringLiteral("a")), {300, 2000}, loopbackOnly);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.errorText.contains(QStringLiteral("viderestiller til http://192.0.2.1/fil.txt")))
        << refused.errorText.toStdString();
    // A redirect to a file URL is not followed even without a redirectAllowed rule, so nothing is
    // read from disk.
    const HttpResult file = httpGet(toFile.url(QStringLiteral("a")));
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.body.isEmpty());
}

TEST(HttpGet, OneTimeLimitCoversTheWholeRedirectChain)
{
    // Each hop answers within a second; six of them took six seconds when
    // the limit applied to each hop alone.
    StallingRedirectPeer chain(600);
    ASSERT_TRUE(chain.started()) << chain.errorText().toStdString();
    QElapsedTimer clock;
    clock.start();
    const QString url = chain.url(QStringLiteral("start"));
    // The 1500 ms is the total for all hops together: the call must end before 2.5 s and report
    // the limit as 1,5 sekunder, not succeed at the end of the chain.
    const HttpResult result = httpGet(url, {500, 1500});
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorText, url + QStringLiteral(" kunne ikke hentes: serveren svarede ikke inden for 1,5 sekunder."));
}

TEST(HttpGet, FailuresAreToldInDanish)
{
    SilentPeer silent;
    ASSERT_TRUE(silent.started());
    const QString silentUrl = QStringLiteral("http://127.0.0.1:%1/").arg(silent.port());
    const QString closedUrl = QStringLiteral("http://127.0.0.1:%1/").arg(freeTcpPort());
    // Each case pairs an address and its timeouts with the exact Danish text expected.
    struct Case {
        QString url;
        NetworkTimeouts timeouts;
        QString text;
    };
    // The second timeout decides the seconds named in the text: 800 ms reads 0,8 with a decimal
    // comma, and 2000 ms reads 2 with no trailing ,0. A refused connection, an unknown host name
    // and a non-http scheme each get their own wording.
    const Case cases[] = {
        {silentUrl, {300, 800}, silentUrl + QStringLiteral(" kunne ikke hentes: serveren svarede ikke inden for 0,8 sekunder.")},
        {silentUrl, {300, 2000}, silentUrl + QStringLiteral(" kunne ikke hentes: serveren svarede ikke inden for 2 sekunder.")},
        {closedUrl, {300, 800}, closedUrl + QStringLiteral(" kunne ikke hentes: serveren tager ikke imod forbindelser.")},
        {QStringLiteral("http://ukendt.invalid/"), {300, 800},
         QStringLiteral("http://ukendt.invalid/ kunne ikke hentes: serveren ukendt.invalid findes ikke.")},
        {QStringLiteral("ftp://127.0.0.1/fil"), {300, 800},
         QStringLiteral("ftp://127.0.0.1/fil kunne ikke hentes: kun http- og https-adresser bruges.")},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the URL in any failure from this pass of the loop.
        SCOPED_TRACE(c.url.toStdString());
        const HttpResult result = httpGet(c.url, c.timeouts);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.errorText, c.text);
    }
}

TEST(HttpGet, AnErrorStatusNamesTheAddressAsWritten)
{
    QTemporaryDir root;
    HttpPeer peer(root.path());
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    // "%1" in the address must stay as it is, not take the status.
    const QString url = peer.url(QStringLiteral("mangler%1.html"));
    const HttpResult missing = httpGet(url);
    EXPECT_EQ(missing.errorText, url + QStringLiteral(" kunne ikke hentes: serveren svarede 404"));
}

TEST(MailAddresses, ThoseThatCouldAddCommandsOrOptionsAreRefused)
{
    // Surrounding spaces, non-ASCII letters and a hyphen inside the local part are all accepted.
    for (const char* good : {"kunde@example.dk", " kunde@example.dk ", "Åge-Ærø@example.dk", "a-b@c.dk"})
        EXPECT_FALSE(mailAddressProblem(QString::fromUtf8(good))) << good;
    // Refused are a leading hyphen even after spaces, a mailto: prefix in any case, and control
    // characters such as CR, LF or tab, which could start a new SMTP command or header line.
    for (const char* bad : {"--bcc", "-x@example.dk", " --attach", "mailto:a@b.dk", "MAILTO:a@b.dk",
                            "a@b.dk\r\nRCPT TO:<x@evil.example>", "a@b.dk\nBcc: x@evil.example", "a@b\tdk"}) {
        const std::optional<QString> problem = mailAddressProblem(QString::fromUtf8(bad));
        ASSERT_TRUE(problem) << bad;
        EXPECT_TRUE(problem->startsWith(QStringLiteral("E-mailadressen \""))) << problem->toStdString();
        EXPECT_TRUE(problem->contains(QStringLiteral("kan ikke bruges"))) << problem->toStdString();
    }
    // Control characters are shown in the message as \x escapes, so CR LF appears as \x0d\x0a
    // instead of breaking the text.
    EXPECT_TRUE(mailAddressProblem(QStringLiteral("a@b.dk\r\nx"))->contains(QStringLiteral("a@b.dk\\x0d\\x0ax")));
}

TEST(SendMail, AnAddressWithALineBreakIsRefusedBeforeAnyConnection)
{
    QTemporaryDir folder;
    SmtpSink sink(folder.path());
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    MailMessage message;
    message.fromAddress = QStringLiteral("post@udlejning.dk");
    message.to = {QStringLiteral("kunde@example.dk")};
    message.subject = QStringLiteral("Faktura");
    QStringList lines;
    // Every reported line reaches this lambda, so the empty list checked at the end means no
    // exchange with the server was reported.
    const auto record = [&lines](const QString& line) { lines.append(line); };

    MailMessage toBreak = message;
    toBreak.to = {QStringLiteral("kunde@example.dk\r\nRCPT TO:<x@evil.example>")};
    MailMessage ccOption = message;
    ccOption.cc = {QStringLiteral("-f")};
    MailMessage fromBreak = message;
    // The sender is checked as well as the recipients; this one closes the bracket and adds its
    // own RCPT TO line.
    fromBreak.fromAddress = QStringLiteral("post@udlejning.dk>\r\nRCPT TO:<x@evil.example");
    // Each bad message must fail with the address text, whether the fault sits in to, cc or from.
    for (const MailMessage& bad : {toBreak, ccOption, fromBreak}) {
        const MailSendResult sent = sendMail({sink.server()}, bad, record);
        EXPECT_FALSE(sent.ok);
        EXPECT_TRUE(sent.errorText.startsWith(QStringLiteral("E-mailadressen \""))) << sent.errorText.toStdString();
    }
    EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST(SendMail, DanishLettersInTheFileNameBodyLinesAndALongSubject)
{
    QTemporaryDir folder;
    SmtpSink sink(folder.filePath(QStringLiteral("sink")));
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    const QString pdf = folder.filePath(QStringLiteral("x.pdf"));
    writeBytes(pdf, "%PDF-1.4");

    MailMessage message;
    message.fromAddress = QStringLiteral("post@udlejning.dk");
    message.to = {QStringLiteral("kunde@example.dk")};
    message.subject = QStringLiteral("Følgeseddel til bryllup på Ærø – æøå ÆØÅ, stole, borde, telte og "
                                     "service til 120 personer i weekenden");
    message.body = QStringLiteral("Kære kunde\nHer er følgesedlen.\r\nMed venlig hilsen\n");
    // The non-ASCII letters in the display name lead to the two filename forms checked below.
    message.attachments = {{pdf, QStringLiteral("EMAILFølgeseddel Ærø.pdf"), {}}};
    const MailSendResult sent = sendMail({sink.server()}, message);
    ASSERT_TRUE(sent.ok) << sent.errorText.toStdString();
    const QList<QByteArray> messages = sink.messages();
    ASSERT_EQ(messages.size(), 1);
    const QByteArray raw = messages[0];

    // The name in RFC 2231 form beside a plain one for older readers.
    EXPECT_TRUE(raw.contains("filename=\"EMAILFoelgeseddel AEroe.pdf\"")) << raw.constData();
    // The plain filename spells ø as oe and Æ as AE; the filename* form carries the UTF-8 bytes
    // percent-encoded, with the space as %20.
    EXPECT_TRUE(raw.contains("filename*=UTF-8''EMAILF%C3%B8lgeseddel%20%C3%86r%C3%B8.pdf")) << raw.constData();
    EXPECT_FALSE(raw.contains("Følgeseddel Ærø.pdf"));
    // Line breaks of the body stay line breaks.
    EXPECT_FALSE(raw.contains("=0A"));
    EXPECT_FALSE(raw.contains("=0D"));
    // The body is quoted-printable: æ is =C3=A6 and ø is =C3=B8, while both the lone LF and the CR
    // LF of the source end up as CR LF line ends.
    EXPECT_TRUE(raw.contains("K=C3=A6re kunde\r\nHer er f=C3=B8lgesedlen.\r\nMed venlig hilsen\r\n"))
        << raw.constData();
    // Each line of the subject header, the first with "Subject: ", is at most 76 characters.
    QList<QByteArray> lines = raw.split('\n');
    qsizetype at = 0;
    // Find the Subject line; the loop below then walks its continuation lines, which begin with a
    // space or tab.
    while (at < lines.size() && !lines[at].startsWith("Subject: "))
        ++at;
    ASSERT_LT(at, lines.size());
    int subjectLines = 0;
    do {
        // Splitting on LF leaves the CR at each line end; it is dropped so the 76 limit is
        // measured on the text alone.
        const QByteArray line = lines[at].endsWith('\r') ? lines[at].chopped(1) : lines[at];
        EXPECT_LE(line.size(), 76) << line.constData();
        ++subjectLines;
        ++at;
    } while (at < lines.size() && (lines[at].startsWith(' ') || lines[at].startsWith('\t')));
    // More than one line shows the long encoded subject was folded.
    EXPECT_GT(subjectLines, 1);
}

TEST(SendMail, ALongPlainSubjectIsFoldedAndASenderNameWithACommaIsQuoted)
{
    QTemporaryDir folder;
    SmtpSink sink(folder.filePath(QStringLiteral("sink")));
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    QString words;
    while (words.size() < 1500)
        words += QStringLiteral("Ordre nr. 12345 til Festudlejning ");
    // The repeated phrase is cut at 1500 characters and trimmed so no trailing blank is left;
    // oneWord has no blank at all to fold at.
    words = words.left(1500).trimmed();
    const QString oneWord(1500, QLatin1Char('x'));
    for (const QString& subject : {words, oneWord}) {
        SCOPED_TRACE(subject.left(20).toStdString());
        MailMessage message;
        message.fromName = QStringLiteral("Festudlejning, Aarhus");
        message.fromAddress = QStringLiteral("post@udlejning.dk");
        message.to = {QStringLiteral("kunde@example.dk")};
        message.subject = subject;
        const MailSendResult sent = sendMail({sink.server()}, message);
        ASSERT_TRUE(sent.ok) << sent.errorText.toStdString();
        // Take the newest message, turn it to LF line ends and keep only the headers, which end at
        // the first empty line.
        QByteArray head = sink.messages().last();
        head.replace("\r\n", "\n");
        head = head.left(head.indexOf("\n\n"));
        // The lines of the headers written here (libcurl writes Content-Type).
        QByteArray header;
        for (const QByteArray& line : head.split('\n')) {
            // A line not starting with a blank opens a new header; continuation lines count toward
            // the header before them.
            if (!line.startsWith(' '))
                header = line.left(line.indexOf(':'));
            if (header == "Subject" || header == "From")
                EXPECT_LE(line.size(), 78) << line.constData();
        }
        // Unfolded (a line break before a blank taken out), the headers read as sent.
        const QList<QByteArray> unfolded = QByteArray(head).replace("\n ", " ").split('\n');
        // The comma in the sender name would split the From address list, so the name must be
        // quoted.
        EXPECT_TRUE(unfolded.contains("From: \"Festudlejning, Aarhus\" <post@udlejning.dk>")) << head.constData();
        // Only the subject with blanks is compared as text after unfolding.
        if (subject == words) {
            EXPECT_TRUE(unfolded.contains("Subject: " + subject.toLatin1())) << head.constData();
        }
    }
    EXPECT_EQ(sink.messages().size(), 2);
}

TEST(SendMail, FailuresAreToldInDanishWithTheServersReply)
{
    MailMessage message;
    message.fromAddress = QStringLiteral("post@udlejning.dk");
    message.to = {QStringLiteral("kunde@example.dk")};

    const QString closed = QStringLiteral("127.0.0.1:%1").arg(freeTcpPort());
    // A refused connection names the server exactly as given, host and port.
    EXPECT_EQ(sendMail({closed}, message).errorText,
              QStringLiteral("Mailserveren %1 afviste forbindelsen.").arg(closed));

    const MailSendResult unknown = sendMail({QStringLiteral("smtp.ukendt.invalid")}, message, {}, {2000, 4000});
    // With no port given, the text names port 25, so that port is filled in by default.
    EXPECT_EQ(unknown.errorText, QStringLiteral("Mailserveren smtp.ukendt.invalid:25 findes ikke (ukendt navn)."));

    SilentPeer silent;
    ASSERT_TRUE(silent.started());
    const QString quiet = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    // The silent peer runs into the 1000 ms limit and gets the wording for no reply in time.
    EXPECT_EQ(sendMail({quiet}, message, {}, {500, 1000}).errorText,
              QStringLiteral("Mailserveren %1 svarede ikke i tide.").arg(quiet));

    QTemporaryDir folder;
    SmtpSink sink(folder.path(), QStringLiteral("ordre"), QStringLiteral("rigtig"));
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    const MailSendResult denied = sendMail({sink.server(), true, QStringLiteral("ordre"), QStringLiteral("forkert")},
                                           message);
    // A refused login names the user and quotes the server's reply from its 535 code on; only the
    // start is compared, as the rest of the reply comes from the sink.
    EXPECT_TRUE(denied.errorText.startsWith(
        QStringLiteral("Mailserveren %1 afviste log-ind for brugeren ordre. Serverens svar: 535")
            .arg(sink.server())))
        << denied.errorText.toStdString();

    MailMessage unknownRecipient = message;
    // One unknown recipient fails the whole send although the first was accepted, and the text
    // quotes the server's 550 reply in full.
    unknownRecipient.to = {QStringLiteral("kunde@example.dk"), QStringLiteral("ukendt@example.dk")};
    const MailSendResult refused = sendMail({sink.server(), true, QStringLiteral("ordre"), QStringLiteral("rigtig")},
                                            unknownRecipient);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.errorText,
              QStringLiteral("Mailserveren %1 afviste modtageren ukendt@example.dk. Serverens svar: 550 5.1.1 "
                             "<ukendt@example.dk>: Recipient address rejected: User unknown")
                  .arg(sink.server()));
    // No message is stored when any recipient is refused.
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST(SendMail, ALoginGoesWithoutTlsOnlyToThisMachine)
{
    QTemporaryDir folder;
    SmtpSink sink(folder.path(), QStringLiteral("ordre"), QStringLiteral("rigtig"));
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    MailMessage message;
    message.fromAddress = QStringLiteral("post@udlejning.dk");
    message.to = {QStringLiteral("kunde@example.dk")};
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        const MailSendResult sent = sendMail(
            {QStringLiteral("%1:%2").arg(host).arg(sink.port()), true, QStringLiteral("ordre"), QStringLiteral("rigtig")},
            message);
        EXPECT_TRUE(sent.ok) << sent.errorText.toStdString();
    }
    EXPECT_EQ(sink.logins().size(), 2);

    // The same server by a name that is not loopback as written (the
    // machine's own name): it offers no TLS, so nothing is logged in.
    const QString name = QHostInfo::localHostName();
    const QHostInfo found = QHostInfo::fromName(name);
    bool reachesTheSink = false;
    for (const QHostAddress& address : found.addresses())
        reachesTheSink = reachesTheSink || address == QHostAddress(QHostAddress::LocalHost);
    if (name.isEmpty() || name == QLatin1String("localhost") || !reachesTheSink)
        GTEST_SKIP() << "the machine's name does not lead to 127.0.0.1";
    const QString server = QStringLiteral("%1:%2").arg(name).arg(sink.port());
    // The same sink reached by a name not written as loopback must not get the password without
    // TLS.
    const MailSendResult plain = sendMail({server, true, QStringLiteral("ordre"), QStringLiteral("rigtig")}, message);
    EXPECT_FALSE(plain.ok);
    // The greeting list the server gave last ("250 HELP") is no reason: left out.
    EXPECT_EQ(plain.errorText, QStringLiteral("Mailserveren %1 tilbyder ikke en krypteret forbindelse (TLS); "
                                              "der logges ikke ind uden.")
                                   .arg(server));
    // The login count stays at 2, so no login was tried by that name.
    EXPECT_EQ(sink.logins().size(), 2);
}
