/*
 * Tests the self-updater along with the help-menu addresses and the about-box texts. Pure rules
 * (version order, allowed addresses, safe relative paths, control-file text) are checked directly.
 * `UpdateTest` serves a control file and files from a temporary folder through a local HTTP peer,
 * then runs `Updater::check` followed by `Updater::install` against a temporary program folder.
 * The install tests require all or nothing: bad hashes, uninstallable control files and a full
 * disk leave the folder as it was. An install killed at any step must be completed or undone by
 * `finishInterruptedUpdate` at the next start. Program backups rotate at most once per run.
 */
#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/HelpMenu.h"
#include "shell/Update.h"

#include "platform/Version.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/LocalPeers.h"
#include "support/QtPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Describes a file as the control file lists it: its path, its byte count and the lowercase hex
// SHA-256 of its bytes.
UpdateFile fileOf(const QString& path, const QByteArray& bytes)
{
    return {path, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()};
}

TEST(UpdateRules, VersionsAddressesAndPaths)
{
    EXPECT_GT(compareVersions(QStringLiteral("2.20.0.1"), QStringLiteral("2.19.9.9")), 0);
    EXPECT_LT(compareVersions(QStringLiteral("2.9"), QStringLiteral("2.10")), 0);
    EXPECT_EQ(compareVersions(QStringLiteral("2.19"), QStringLiteral("2.19.0.0")), 0);

    for (const char* allowed : {"https://opdatering.example.dk/vardolin/update.txt", "http://127.0.0.1:8000/u.txt",
                                "http://localhost/u.txt", "http://[::1]:81/u.txt"})
        EXPECT_TRUE(isAllowedUpdateAddress(QUrl(QString::fromLatin1(allowed)))) << allowed;
    for (const char* refused : {"http://opdatering.example.dk/update.txt", "ftp://127.0.0.1/u.txt", "update.txt",
                                "file:///tmp/u.txt"})
        EXPECT_FALSE(isAllowedUpdateAddress(QUrl(QString::fromLatin1(refused)))) << refused;

    // Only relative paths with forward slashes and non-empty segments pass. Empty paths, `..`,
    // `.`, doubled slashes, backslashes, leading slashes and drive letters are all refused.
    for (const char* safe : {"vardolin", "data/Dansk.lng", "data/ordre/ny skabelon.rtm"})
        EXPECT_TRUE(isSafeUpdatePath(QString::fromLatin1(safe))) << safe;
    for (const char* unsafe : {"", "../vardolin", "data/../../etc/passwd", "/etc/passwd", "data\\x", "./a", "a//b",
                               "C:/x"})
        EXPECT_FALSE(isSafeUpdatePath(QString::fromLatin1(unsafe))) << unsafe;

    // The news address is the update address with its last path segment replaced by `new.txt`.
    EXPECT_EQ(newsAddress(QStringLiteral("https://u.example.dk/vardolin/update.txt")).toString(),
              "https://u.example.dk/vardolin/new.txt");
}

TEST(UpdateRules, TheControlFile)
{
    // Round trip: the text written for a control file must parse back to the same version, paths
    // (spaces included), sizes and hashes.
    UpdateControl control{QStringLiteral("2.20.0.1"),
                          {fileOf(QStringLiteral("vardolin"), "ny"), fileOf(QStringLiteral("data/med mellemrum.txt"), "x")}};
    const std::optional<UpdateControl> read = parseUpdateControl(updateControlText(control));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, "2.20.0.1");
    ASSERT_EQ(read->files.size(), 2);
    EXPECT_EQ(read->files[1].path, "data/med mellemrum.txt");
    EXPECT_EQ(read->files[1].size, 1);
    EXPECT_EQ(read->files[0].sha256, control.files[0].sha256);

    QString error;
    // The bad inputs are: empty text, an HTML error page, a version after a file line, a file line
    // missing its fields, and a header with nothing after it. Each must fail with the same Danish
    // opening in `error`.
    for (const char* bad : {"", "<html>Not found</html>", "VARDOLIN-UPDATE 1\nfile 2 abc vardolin\nversion 2",
                            "VARDOLIN-UPDATE 1\nfile 1\n", "VARDOLIN-UPDATE 1\n"}) {
        EXPECT_FALSE(parseUpdateControl(bad, &error)) << bad;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Opdateringsfilen kan ikke læses"))) << bad;
    }
}

// The fixture has a local HTTP server rooted at `serverRoot` and a program folder holding an old
// program, its first backup and an old language file. It also keeps the backups object that an
// install rotates.
class UpdateTest : public ::testing::Test {
protected:
    // `server` is listed after `serverRoot`, so its root folder already exists when it starts.
    // `program` is only set in this body, after every member has been built.
    UpdateTest() : server(serverRoot.path())
    {
        program = QDir(programFolder.path()).filePath(QStringLiteral("vardolin"));
        writeBytes(program, "gammelt program");
        writeBytes(program + QStringLiteral("BAK"), "forrige program");
        writeBytes(programFolder.path() + QStringLiteral("/data/Dansk.lng"), "gammelt sprog");
    }

    // Puts a version with these files on the server.
    void offer(const QString& version, const QList<QPair<QString, QByteArray>>& files, bool spoilFirst = false)
    {
        // Each file is written under `vardolin/` on the server before the control file that names
        // it. With `spoilFirst`, the first file gets an extra `!` and no longer matches its listed
        // hash.
        UpdateControl control{version, {}};
        for (const auto& [path, bytes] : files) {
            control.files.append(fileOf(path, bytes));
            writeBytes(serverRoot.path() + QStringLiteral("/vardolin/") + path,
                       spoilFirst && control.files.size() == 1 ? bytes + "!" : bytes);
        }
        writeBytes(serverRoot.path() + QStringLiteral("/vardolin/update.txt"), updateControlText(control));
    }
    Updater updater(const QString& address)
    {
        return Updater(address, programFolder.path() + QLatin1Char('/'), backups, QStringLiteral("2.19.0.1"));
    }
    QString address() const { return server.url(QStringLiteral("vardolin/update.txt")); }

    QTemporaryDir serverRoot;
    QTemporaryDir programFolder;
    HttpPeer server;
    QString program;
    // Built with an empty path because `program` is still empty when members are initialized;
    // `SetUp` replaces it with one for the real program path.
    ProgramFileBackups backups{QString()};

    // Checks that the server started here rather than in the constructor, since fatal assertions
    // need a void function.
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.errorText().toStdString();
        backups = ProgramFileBackups(program);
    }
};

TEST_F(UpdateTest, ANewerVersionIsInstalledAndTheProgramsBackupsRotatedOnce)
{
    offer(QStringLiteral("2.20.0.1"), {{QStringLiteral("vardolin"), "nyt program"},
                                       {QStringLiteral("data/Dansk.lng"), "nyt sprog"}});
    Updater u = updater(address());
    const UpdateCheck check = u.check();
    ASSERT_EQ(check.status, UpdateStatus::Newer) << check.errorText.toStdString();
    EXPECT_EQ(check.control.version, "2.20.0.1");
    QStringList progress;
    const UpdateInstallResult result =
        u.install(check, [&](int done, int total, const QString& path) { progress << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(path); });
    ASSERT_TRUE(result.ok) << result.errorText.toStdString();
    EXPECT_EQ(progress, QStringList({"0/2 vardolin", "1/2 data/Dansk.lng", "2/2 "}));
    EXPECT_EQ(readBytes(program), "nyt program");
    EXPECT_EQ(readBytes(programFolder.path() + QStringLiteral("/data/Dansk.lng")), "nyt sprog");
    // The first install rotates the backups once. The old program becomes `BAK` and the former
    // `BAK` moves to `BAK2`.
    EXPECT_EQ(readBytes(program + QStringLiteral("BAK")), "gammelt program");
    EXPECT_EQ(readBytes(program + QStringLiteral("BAK2")), "forrige program");

    // A second update in the same run keeps the backups as they are.
    offer(QStringLiteral("2.21.0.1"), {{QStringLiteral("vardolin"), "nyeste program"}});
    // Rotation already happened in this run, so the second install replaces the program but must
    // leave both backups as they were.
    ASSERT_TRUE(u.install(u.check()).ok);
    EXPECT_EQ(readBytes(program), "nyeste program");
    EXPECT_EQ(readBytes(program + QStringLiteral("BAK")), "gammelt program");
    EXPECT_EQ(readBytes(program + QStringLiteral("BAK2")), "forrige program");
}

TEST_F(UpdateTest, TheProgramFileThatRunsIsReplacedWhereverItLiesAndKeepsItsMode)
{
    // As scripts/run starts it: the program folder is VARDOLIN_HOME, the
    // program file lies in the build folder.
    QTemporaryDir build;
    // The running program lies outside the program folder. Pointing `backups` at it makes the
    // install replace that file rather than `program`.
    const QString running = build.path() + QStringLiteral("/app/vardolin");
    writeBytes(running, "gammelt program");
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(running, mode));
    backups = ProgramFileBackups(running);
    offer(QStringLiteral("2.20.0.1"), {{QStringLiteral("vardolin"), "nyt program"},
                                       {QStringLiteral("data/Dansk.lng"), "nyt sprog"}});
    Updater u = updater(address());
    const UpdateInstallResult result = u.install(u.check());
    ASSERT_TRUE(result.ok) << result.errorText.toStdString();

    EXPECT_EQ(readBytes(running), "nyt program");
    // Owner, group and others as before (the "user" bits only mirror the owner's).
    EXPECT_EQ(QFile::permissions(running) & QFileDevice::Permissions(0x7077), mode);
    // Besides matching the mode bits, the replaced file must still be executable for the current
    // user.
    EXPECT_TRUE(QFileInfo(running).isExecutable());
    EXPECT_EQ(readBytes(running + QStringLiteral("BAK")), "gammelt program");
    // The program folder's own files are updated there; no second program file is left in it.
    EXPECT_EQ(readBytes(programFolder.path() + QStringLiteral("/data/Dansk.lng")), "nyt sprog");
    // The program folder's own `vardolin` stays old: the program update went to the running file
    // only.
    EXPECT_EQ(readBytes(program), "gammelt program");
    // Only the new program and its one backup may remain beside the running file. No temporary or
    // journal file is left in that folder.
    EXPECT_EQ(QDir(build.path() + QStringLiteral("/app")).entryList(QDir::Files),
              QStringList({"vardolin", "vardolinBAK"}));
}

TEST_F(UpdateTest, ARedirectIsFollowedOnlyToAnAddressAnUpdateMayUse)
{
    offer(QStringLiteral("2.20.0.1"), {{QStringLiteral("vardolin"), "nyt program"}});
    // `elsewhere` redirects to a remote plain-http address, which the address rules refuse. `here`
    // redirects to the fixture's own server.
    RedirectPeer elsewhere(QStringLiteral("http://192.0.2.1/vardolin/update.txt"));
    RedirectPeer here(address());
    ASSERT_TRUE(elsewhere.started() && here.started());

    const UpdateCheck refused = updater(elsewhere.url(QStringLiteral("vardolin/update.txt"))).check();
    EXPECT_EQ(refused.status, UpdateStatus::Unreachable);
    EXPECT_TRUE(refused.errorText.contains(QStringLiteral("viderestiller til http://192.0.2.1/vardolin/update.txt")))
        << refused.errorText.toStdString();
    // A single file fetch applies the same redirect rule as the check does.
    const HttpResult file = fetchForUpdate(elsewhere.url(QStringLiteral("vardolin/vardolin")), {1000, 3000});
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.errorText.contains(QStringLiteral("viderestiller"))) << file.errorText.toStdString();

    // To this machine plain http is allowed, as for the address itself.
    EXPECT_EQ(updater(here.url(QStringLiteral("vardolin/update.txt"))).check().status, UpdateStatus::Newer);
    // Checking, even successfully, never rotates backups; only an install does.
    EXPECT_FALSE(backups.rotated());
}

TEST_F(UpdateTest, TheSameVersionIsNotOffered)
{
    offer(QStringLiteral("2.19.0.1"), {{QStringLiteral("vardolin"), "samme"}});
    // An offered version equal to the running one is reported as `Same`, not `Newer`.
    EXPECT_EQ(updater(address()).check().status, UpdateStatus::Same);
}

TEST_F(UpdateTest, AnUnreachableServerOrNoAddress)
{
    // Refused connections, a missing file and a refused address all end as `Unreachable` with an
    // error text. A blank or whitespace-only address means no update source is set.
    const UpdateCheck closed = updater(QStringLiteral("http://127.0.0.1:%1/vardolin/update.txt").arg(freeTcpPort())).check();
    EXPECT_EQ(closed.status, UpdateStatus::Unreachable);
    EXPECT_FALSE(closed.errorText.isEmpty());
    const UpdateCheck missing = updater(server.url(QStringLiteral("findes/ikke.txt"))).check();
    EXPECT_EQ(missing.status, UpdateStatus::Unreachable);
    const UpdateCheck plain = updater(QStringLiteral("http://opdatering.example.dk/update.txt")).check();
    EXPECT_EQ(plain.status, UpdateStatus::Unreachable);
    EXPECT_TRUE(plain.errorText.contains(QStringLiteral("kun https")));
    EXPECT_EQ(updater(QStringLiteral("  ")).check().status, UpdateStatus::NotConfigured);
    EXPECT_FALSE(backups.rotated());
}

TEST_F(UpdateTest, ASilentServerIsGivenUpWithinSecondsRedirectsIncluded)
{
    // `SilentPeer` accepts connections but never answers. `chain` stalls while redirecting, so a
    // limit per request alone would not bound the whole check.
    SilentPeer silent;
    StallingRedirectPeer chain(900);
    ASSERT_TRUE(silent.started() && chain.started());
    for (const QString& address : {QStringLiteral("http://127.0.0.1:%1/update.txt").arg(silent.port()),
                                   chain.url(QStringLiteral("update.txt"))}) {
        SCOPED_TRACE(address.toStdString());
        QElapsedTimer clock;
        clock.start();
        const UpdateCheck check = updater(address).check();
        // The whole check, redirects included, must give up within 6000 ms and report that the
        // server did not answer in time.
        EXPECT_LT(clock.elapsed(), 6000);
        EXPECT_EQ(check.status, UpdateStatus::Unreachable);
        EXPECT_TRUE(check.errorText.contains(QStringLiteral("serveren svarede ikke inden for")))
            << check.errorText.toStdString();
    }
}

TEST_F(UpdateTest, ABadHashInstallsNothing)
{
    // The language file is listed first and spoiled, so the hash check fails before the program
    // file is reached.
    offer(QStringLiteral("2.20.0.1"), {{QStringLiteral("data/Dansk.lng"), "nyt sprog"},
                                       {QStringLiteral("vardolin"), "nyt program"}},
          true);
    Updater u = updater(address());
    const UpdateInstallResult result = u.install(u.check());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("SHA-256"))) << result.errorText.toStdString();
    EXPECT_EQ(readBytes(program), "gammelt program");
    EXPECT_EQ(readBytes(programFolder.path() + QStringLiteral("/data/Dansk.lng")), "gammelt sprog");
    // No temporary file from the failed fetch may remain beside the language file.
    const QStringList left = QDir(programFolder.path() + QStringLiteral("/data")).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList({"Dansk.lng"}));
}

TEST_F(UpdateTest, AControlFileThatCannotBeInstalledWholeReplacesNothing)
{
    // The language file named twice; a file where a folder lies: each
    // fails after the program file would have been replaced.
    writeBytes(programFolder.path() + QStringLiteral("/hjaelp/side.html"), "hjælp");
    const QList<QList<QPair<QString, QByteArray>>> offers = {
        {{QStringLiteral("vardolin"), "nyt program"},
         {QStringLiteral("data/Dansk.lng"), "nyt sprog"},
         {QStringLiteral("data/Dansk.lng"), "nyt sprog"}},
        {{QStringLiteral("vardolin"), "nyt program"}, {QStringLiteral("hjaelp"), "en fil"}},
    };
    // Rotating before taking `before` means a rotation during install would be visible as a
    // changed listing; none must happen.
    backups.rotateOnce();
    const QStringList before = QDir(programFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const auto& files : offers) {
        SCOPED_TRACE(files.last().first.toStdString());
        offer(QStringLiteral("2.20.0.1"), files);
        Updater u = updater(address());
        const UpdateInstallResult result = u.install(u.check());
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.errorText.isEmpty());
        // `installed` lists what was put in place, and it must be empty when the install fails.
        EXPECT_TRUE(result.installed.isEmpty());
        EXPECT_EQ(readBytes(program), "gammelt program");
        EXPECT_EQ(readBytes(programFolder.path() + QStringLiteral("/data/Dansk.lng")), "gammelt sprog");
        // Nothing left beside the files.
        EXPECT_EQ(QDir(programFolder.path() + QStringLiteral("/data")).entryList(QDir::Files),
                  QStringList({"Dansk.lng"}));
        EXPECT_EQ(QDir(programFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  before);
        EXPECT_EQ(readBytes(programFolder.path() + QStringLiteral("/hjaelp/side.html")), "hjælp");
    }
}

// What the program folder holds beside the files an install names: its
// temporary files, kept old files and journal, found anywhere below it.
QStringList leftBehind(const QString& folder)
{
    QStringList left;
    // Walks every file, hidden ones included, in all subfolders of `folder`.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        // Names containing `.vardolin-` or starting with `opdatering` are the install's own
        // leftovers. Any match after recovery means something was not cleaned up.
        if (name.contains(QLatin1String(".vardolin-")) || name.startsWith(QLatin1String("opdatering")))
            left << name;
    }
    return left;
}

// An install ended after any of its steps (the program killed there): the
// next start completes it when every file had arrived, else takes it back,
// so that the folder holds one version whole and nothing beside it.
TEST_F(UpdateTest, AnInstallEndedAtAnyStepIsCompletedOrUndoneAtTheNextStart)
{
    offer(QStringLiteral("2.20.0.1"), {{QStringLiteral("vardolin"), "nyt program"},
                                       {QStringLiteral("data/Dansk.lng"), "nyt sprog"},
                                       {QStringLiteral("data/ny.txt"), "ny fil"}});
    const QString language = programFolder.path() + QStringLiteral("/data/Dansk.lng");
    const QString added = programFolder.path() + QStringLiteral("/data/ny.txt");
    // `stop` is the step at which the child is killed. The loop raises it until an install runs
    // through every step without being killed.
    int stop = 1;
    QList<InterruptedUpdate::Result> seen;
    for (;; ++stop) {
        SCOPED_TRACE(testing::Message() << "ended after step " << stop);
        // Every round starts from the old files and without the added file, so each kill point is
        // tested against the same state.
        writeBytes(program, "gammelt program");
        writeBytes(language, "gammelt sprog");
        QFile::remove(added);
        Updater u = updater(address());
        const UpdateCheck check = u.check();
        ASSERT_EQ(check.status, UpdateStatus::Newer) << check.errorText.toStdString();
        int steps = 0;
        // The hook is called at each install step. On step `stop` it ends the process at once with
        // code 3, as a crash there would.
        u.setStepHook([&steps, stop] {
            if (++steps == stop)
                ::_exit(3);
        });
        // The install runs in a forked child so that `_exit` ends only the child, leaving the
        // folder as the killed install left it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(u.install(check).ok ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Any exit code other than 3 means the hook never fired, so every step had already run.
        // The install must have succeeded and left nothing to recover.
        if (WEXITSTATUS(status) != 3) {
            // Every step has been tried: the install ran to its end.
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(finishInterruptedUpdate(programFolder.path() + QLatin1Char('/')).result,
                      InterruptedUpdate::Result::None);
            EXPECT_EQ(readBytes(program), "nyt program");
            break;
        }
        // Recovery must succeed without error and must have something to do, since the install
        // stopped midway.
        const InterruptedUpdate next = finishInterruptedUpdate(programFolder.path() + QLatin1Char('/'));
        EXPECT_TRUE(next.errorText.isEmpty()) << next.errorText.toStdString();
        ASSERT_NE(next.result, InterruptedUpdate::Result::None);
        seen << next.result;
        const bool completed = next.result == InterruptedUpdate::Result::Completed;
        EXPECT_EQ(readBytes(program), completed ? "nyt program" : "gammelt program");
        EXPECT_EQ(readBytes(language), completed ? "nyt sprog" : "gammelt sprog");
        EXPECT_EQ(QFile::exists(added), completed);
        EXPECT_EQ(leftBehind(programFolder.path()), QStringList());
        // A second start finds nothing to do.
        EXPECT_EQ(finishInterruptedUpdate(programFolder.path() + QLatin1Char('/')).result,
                  InterruptedUpdate::Result::None);
    }
    // Ended while fetching, and while renaming.
    EXPECT_TRUE(seen.contains(InterruptedUpdate::Result::Undone));
    EXPECT_TRUE(seen.contains(InterruptedUpdate::Result::Completed));
    // Both outcomes must occur across the kill points, and the install must have more than 8
    // steps.
    EXPECT_GT(stop, 8);
}

// A disk that runs full while the files are fetched: a Danish message,
// nothing installed and no temporary file left.
TEST_F(UpdateTest, AFullDiskIsToldInDanishAndLeavesNoTemporaryFile)
{
    // The language file is 3 MiB, which exceeds the 1 MiB write limit set below, so fetching it
    // fails after the program file was fetched.
    offer(QStringLiteral("2.20.0.1"), {{QStringLiteral("vardolin"), "nyt program"},
                                       {QStringLiteral("data/Dansk.lng"), QByteArray(3 * 1024 * 1024, 'x')}});
    // Rotating first keeps the rotation out of the `before` listing, so an unchanged listing
    // proves the failed install touched nothing.
    backups.rotateOnce();
    Updater u = updater(address());
    const UpdateCheck check = u.check();
    ASSERT_EQ(check.status, UpdateStatus::Newer) << check.errorText.toStdString();
    const QStringList before = QDir(programFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    UpdateInstallResult result;
    {
        // The limit applies only inside this block. It is lifted before the files are read back
        // and checked.
        FileSizeLimit full(1024 * 1024);
        ASSERT_TRUE(full.active());
        result = u.install(check);
    }
    EXPECT_FALSE(result.ok);
    // The message names the temporary file being written, which is the target path with
    // `.vardolin-opdatering` appended, and says that nothing was installed.
    EXPECT_EQ(result.errorText, QStringLiteral("%1 kan ikke skrives: Disken er fuld. Intet er installeret.")
                                    .arg(programFolder.path() + QStringLiteral("/data/Dansk.lng.vardolin-opdatering")));
    EXPECT_EQ(readBytes(program), "gammelt program");
    EXPECT_EQ(readBytes(programFolder.path() + QStringLiteral("/data/Dansk.lng")), "gammelt sprog");
    EXPECT_EQ(leftBehind(programFolder.path()), QStringList());
    EXPECT_EQ(QDir(programFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // A failed fetch writes no journal, so a later start has nothing to complete or undo.
    EXPECT_EQ(finishInterruptedUpdate(programFolder.path() + QLatin1Char('/')).result, InterruptedUpdate::Result::None);
}

TEST_F(UpdateTest, APathOutsideTheProgramFolderIsRefused)
{
    UpdateControl control{QStringLiteral("3.0"), {fileOf(QStringLiteral("../udenfor"), "x")}};
    // Only the control file is served; the refusal must come from the path rule before any fetch.
    writeBytes(serverRoot.path() + QStringLiteral("/vardolin/update.txt"), updateControlText(control));
    Updater u = updater(address());
    const UpdateInstallResult result = u.install(u.check());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("uden for")));
    EXPECT_FALSE(QFile::exists(programFolder.path() + QStringLiteral("/../udenfor")));
    EXPECT_FALSE(backups.rotated());
}

TEST(HelpMenuAddresses, PagesAndTheSupportMail)
{
    // The page path is resolved from the site's root, so a path on the base address, such as
    // `andet/`, is dropped. An empty base gives an empty URL.
    EXPECT_EQ(helpPageUrl(QStringLiteral("https://www.example.dk"), filmsPath).toString(),
              "https://www.example.dk/produkter/vardolin/vardolin-film/");
    EXPECT_EQ(helpPageUrl(QStringLiteral("https://www.example.dk/andet/"), onlineManualPath).toString(),
              "https://www.example.dk/files/Vardolin2.pdf");
    EXPECT_TRUE(helpPageUrl(QString(), downloadProgramPath).isEmpty());

    // The mail address goes into the path of a `mailto` URL. The subject holds the version, day
    // and time and the customer name, and the body carries the name UTF-8 percent-encoded, with
    // `&` written as `%26`.
    const QUrl mail = supportMailUrl(QStringLiteral("support@example.dk"), QStringLiteral("2.19.0.1"),
                                     QDateTime(QDate(2024, 3, 14), QTime(9, 5)), QStringLiteral("Ærø Telt & Fest"));
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), "support@example.dk");
    const QString encoded = QString::fromLatin1(mail.toEncoded());
    EXPECT_TRUE(encoded.contains(QStringLiteral("&body=%C3%86r%C3%B8%20Telt%20%26%20Fest"))) << encoded.toStdString();
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              "Vardolin V.2.19.0.1 d. 14-03-2024 kl.: 09:05 Ærø Telt & Fest");
}

TEST(AboutBoxTexts, TheSettingsFilesServerAndTheProgramsVersion)
{
    AppState state;
    state.dbServer = QStringLiteral("10.0.0.5");
    state.dbName = QStringLiteral("vardolin");
    state.programTitle = QStringLiteral("Vardolin 2.19 Lager");
    // The about texts combine the server address with the database name, the version with the file
    // version text, and the title with a fixed comment line.
    const AboutTexts texts = aboutTexts(state);
    EXPECT_EQ(texts.server, "IP = 10.0.0.5  DB = vardolin");
    EXPECT_EQ(texts.version, "Version : " + fileVersionText());
    EXPECT_EQ(texts.productName, "Product Name : Vardolin 2.19 Lager");
    EXPECT_EQ(texts.comments, "Comments : Make the most of your system.");
}

} // namespace
