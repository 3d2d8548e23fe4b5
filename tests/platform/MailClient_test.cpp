#include "platform/MailClient.h"
#include "support/StandInProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// A stand-in "xdg-email" first on PATH: it writes its arguments, each ended
// by a NUL byte, to a file and then stays open as a mail client does while
// the user writes.
class RecordingXdgEmail : public ::testing::Test {
protected:
    void SetUp() override
    {
        record = QDir(xdgEmail.folder()).filePath(QStringLiteral("arguments"));
        ASSERT_TRUE(xdgEmail.install(QStringLiteral("xdg-email"),
                                     "printf '%s\\0' \"$@\" > \"" + QFile::encodeName(record) + ".tmp\"\n"
                                     "mv \"" + QFile::encodeName(record) + ".tmp\" \"" + QFile::encodeName(record)
                                         + "\"\n"
                                       "sleep 20\n"));
    }

    // The arguments the stand-in was started with; nothing when it was not
    // started within `waitMs`.
    std::optional<QStringList> arguments(int waitMs = 5000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(record) && clock.elapsed() < waitMs)
            QThread::msleep(20);
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QStringList result;
        for (const QByteArray& argument : file.readAll().split('\0'))
            result << QString::fromUtf8(argument);
        result.removeLast(); // after the last NUL
        return result;
    }

    StandInProgram xdgEmail;
    QString record;
};

TEST_F(RecordingXdgEmail, EachAddressIsTheValueOfItsOptionAndTheProgramDoesNotWait)
{
    MailDraft draft;
    draft.to = {QStringLiteral("kunde@example.dk"), QStringLiteral(" anden@example.dk ")};
    draft.cc = {QStringLiteral("kopi@example.dk")};
    draft.subject = QStringLiteral("Ordrebekræftelse 1042");
    draft.body = QStringLiteral("Kære kunde");
    draft.attachmentPaths = {QStringLiteral("/tmp/EMAILORDRE.pdf")};

    DesktopMailClient client;
    QString errorText;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(client.compose(draft, &errorText)) << errorText.toStdString();
    // The client is still open (it waits 20 s): the hand-off returned at once.
    EXPECT_LT(clock.elapsed(), 3000);

    const std::optional<QStringList> given = arguments();
    ASSERT_TRUE(given);
    EXPECT_EQ(*given, (QStringList{"--utf8", "--to", "kunde@example.dk", "--to", "anden@example.dk", "--cc",
                                   "kopi@example.dk", "--subject", "Ordrebekræftelse 1042", "--body", "Kære kunde",
                                   "--attach", "/tmp/EMAILORDRE.pdf"}));
}

TEST_F(RecordingXdgEmail, AnAddressThatCouldBeReadAsAnOptionIsNeverHandedOver)
{
    const char* const bad[] = {"--bcc", "-x@evil.example", "mailto:kunde@example.dk?bcc=x@evil.example",
                               "kunde@example.dk\n--attach", "kunde@example.dk\x01"};
    for (const char* address : bad) {
        for (const bool asCopy : {false, true}) {
            MailDraft draft;
            draft.to = {QStringLiteral("kunde@example.dk")};
            (asCopy ? draft.cc : draft.to) << QString::fromUtf8(address);
            DesktopMailClient client;
            QString errorText;
            EXPECT_FALSE(client.compose(draft, &errorText)) << address;
            EXPECT_TRUE(errorText.startsWith(QStringLiteral("E-mailadressen \""))) << errorText.toStdString();
            EXPECT_TRUE(draftAddressProblem(draft)) << address;
        }
    }
    EXPECT_FALSE(arguments(300));
}

// A stand-in "xdg-email" first on PATH that ends at once with `exit`, as
// xdg-email does when no mail client is set up (3).
class EndingXdgEmail : public ::testing::Test {
protected:
    void install(int exitCode, int afterMs = 0)
    {
        QByteArray body = "echo 'xdg-email: no method available for opening mailto:' >&2\n";
        if (afterMs > 0)
            body += "sleep " + QByteArray::number(afterMs / 1000.0) + "\n";
        body += "exit " + QByteArray::number(exitCode) + "\n";
        ASSERT_TRUE(xdgEmail.install(QStringLiteral("xdg-email"), body));
    }

    StandInProgram xdgEmail;
};

TEST_F(EndingXdgEmail, AHandOffThatFailsAtOnceIsReportedInDanish)
{
    install(3);
    MailDraft draft;
    draft.to = {QStringLiteral("kunde@example.dk")};
    DesktopMailClient client;
    QString errorText;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.compose(draft, &errorText));
    // Told as soon as xdg-email has ended, not after the whole wait.
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(errorText, QStringLiteral("Der er ikke sat noget mailprogram op på denne computer, så e-mailen blev "
                                        "ikke åbnet (xdg-email svarede 3)."));
}

TEST_F(EndingXdgEmail, AClientThatEndsWithoutErrorOrAfterTheWaitHasTheMail)
{
    install(0);
    MailDraft draft;
    draft.to = {QStringLiteral("kunde@example.dk")};
    QString errorText;
    EXPECT_TRUE(DesktopMailClient().compose(draft, &errorText)) << errorText.toStdString();

    // An error after the wait is the client's own business (the user closed it).
    install(4, 1200);
    EXPECT_TRUE(DesktopMailClient(300).compose(draft, &errorText));
    EXPECT_EQ(mailClientFailureText(4),
              QStringLiteral("Mailprogrammet kunne ikke åbne e-mailen (xdg-email svarede 4)."));
}

} // namespace
