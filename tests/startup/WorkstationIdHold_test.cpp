// A program's hold on its workstation id when it is stopped, killed, ended
// by SIGTERM or taken over: real child processes (this test program started
// again as a program holding an id), and two programs with their order
// screens and saves.

#include "orders/OrderEditor.h"
#include "orders/OrderSave.h"
#include "orders/OrderSaveSupport.h"
#include "orders/OrderScreenOnConnection.h"
#include "orders/OrderTestSupport.h"
#include "shell/TerminationSignal.h"
#include "shell/WorkstationClaim.h"
#include "shell/WorkstationIdKeeper.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

const QString workstation = QStringLiteral("0A0B0C0D192.168.1.30");
const QString customer = QStringLiteral("20456789");

// The child's side: run only inside a child started by HoldingProgram. It
// claims the id as the program's start does, says so, and runs until it is
// ended, ending as the program does.
TEST(HoldingProgramChild, HoldsItsWorkstationIdUntilItEnds)
{
    const QByteArray database = qgetenv("VARDOLIN_CHILD_DATABASE");
    if (database.isEmpty())
        GTEST_SKIP() << "run as a child of the tests below";
    DbConfig config;
    config.host = qEnvironmentVariable("VARDOLIN_CHILD_HOST");
    config.port = qEnvironmentVariableIntValue("VARDOLIN_CHILD_PORT");
    config.database = QString::fromUtf8(database);
    endOnTerminationSignal(*QCoreApplication::instance());
    WorkstationClaim claim(config, {1, 1});
    std::printf("holding %s\n", qPrintable(claim.claim(workstation)));
    std::fflush(stdout);
    QCoreApplication::exec();
}

// A second program on this computer, holding the workstation id.
class HoldingProgram {
public:
    explicit HoldingProgram(const DbConfig& config)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VARDOLIN_CHILD_DATABASE"), config.database);
        environment.insert(QStringLiteral("VARDOLIN_CHILD_HOST"), config.host);
        environment.insert(QStringLiteral("VARDOLIN_CHILD_PORT"), QString::number(config.port));
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=HoldingProgramChild.*")});
        QElapsedTimer waited;
        waited.start();
        while (!output_.contains("holding ") && waited.elapsed() < 30000) {
            process_.waitForReadyRead(500);
            output_ += process_.readAllStandardOutput();
        }
    }
    ~HoldingProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(pid_t(process_.processId()), SIGCONT);
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    bool holds(const QString& id) const { return output_.contains(("holding " + id + "\n").toUtf8()); }
    void signal(int number) { ::kill(pid_t(process_.processId()), number); }
    // Ended of its own accord, within 10 s.
    bool ended()
    {
        return process_.waitForFinished(10000) && process_.exitStatus() == QProcess::NormalExit
            && process_.exitCode() == 0;
    }
    void waitUntilGone() { process_.waitForFinished(10000); }

private:
    QProcess process_;
    QByteArray output_;
};

class WorkstationIdHold : public DatabaseTest {
protected:
    int leaseRows()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM programlaas WHERE navn = ?"),
                           {WorkstationClaim::leaseName(workstation)})
            .toInt();
    }
    QStringList workLines(const QString& id)
    {
        QStringList lines;
        QSqlQuery query = db().exec(
            QStringLiteral("SELECT CONCAT_WS('|', ID, vnr, antal) FROM gemvare WHERE pcnr = ? ORDER BY ID"), {id});
        while (query.next())
            lines << query.value(0).toString();
        return lines;
    }
};

TEST_F(WorkstationIdHold, AProgramEndedBySigtermLetsItsIdGoAsAClosedOneDoes)
{
    HoldingProgram other(testDb_.config());
    ASSERT_TRUE(other.holds(workstation));
    ASSERT_EQ(leaseRows(), 1);
    other.signal(SIGTERM);
    EXPECT_TRUE(other.ended());
    EXPECT_EQ(leaseRows(), 0);
    WorkstationClaim next(testDb_.config());
    EXPECT_EQ(next.claim(workstation), workstation);
}

TEST_F(WorkstationIdHold, AProgramRestartedAfterAKillTakesItsIdAndItsUnsavedLinesAtOnce)
{
    HoldingProgram killed(testDb_.config());
    ASSERT_TRUE(killed.holds(workstation));
    // Its half-typed order.
    addSaveWorkLine(db(), workstation, {.vnr = QStringLiteral("10-100"), .antal = QStringLiteral("33")});
    const QStringList unsaved = workLines(workstation);
    killed.signal(SIGKILL);
    killed.waitUntilGone();

    // Started again at once, well within the dead program's lease time.
    QElapsedTimer timer;
    timer.start();
    WorkstationClaim restarted(testDb_.config());
    EXPECT_EQ(restarted.claim(workstation), workstation);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(workLines(workstation), unsaved);
}

TEST_F(WorkstationIdHold, AStoppedProgramOnThisComputerKeepsItsIdHoweverLongItStands)
{
    HoldingProgram stopped(testDb_.config());
    ASSERT_TRUE(stopped.holds(workstation));
    addSaveWorkLine(db(), workstation, {.vnr = QStringLiteral("10-100"), .antal = QStringLiteral("33")});
    const QStringList unsaved = workLines(workstation);
    // Stopped in a debugger: its lease of 1 s runs out unrenewed.
    stopped.signal(SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT udloeber < NOW(6) FROM programlaas WHERE navn = ?"),
                          {WorkstationClaim::leaseName(workstation)})
                  .toInt(),
              1);

    WorkstationClaim started(testDb_.config(), {1, 1});
    EXPECT_EQ(started.claim(workstation), workstation + QStringLiteral("-2"));
    EXPECT_EQ(workLines(workstation), unsaved);

    // It goes on, renews its row and ends cleanly.
    stopped.signal(SIGCONT);
    stopped.signal(SIGTERM);
    EXPECT_TRUE(stopped.ended());
}

// Two programs on one workstation id in this process: the first stands still
// (it renews its lease only once an hour, and the lease lasts a second), so
// the second takes its id over.
struct Program : OrderScreenOnConnection {
    Program(const TestDatabase& main, const LanguageTexts& texts, const QString& initials)
        : OrderScreenOnConnection(main.connect(), texts, initials)
        , claim(main.config(), {1, 3600})
        , keeper(claim, *db, state, prompter)
    {
        state.workstationId = claim.claim(workstation);
        state.holdsWorkstationId = [this](Database& on) { return claim.confirm(on); };
        editor.setToday([] { return QDate(2024, 3, 14); });
    }

    OrderSaveOutcome saveOrder()
    {
        OrderHead& head = entry.head;
        head.customer.number = customer;
        head.customer.delivers = false;
        head.useDate = QStringLiteral("12-03-2024");
        head.occasion = QStringLiteral("Nytår");
        entry.card.number = customer;
        entry.card.name = QStringLiteral("Hansen");
        entry.dates.delivery = QDate(2024, 3, 11);
        entry.dates.returnDate = QDate(2024, 3, 14);
        return save.save();
    }
    QString lastMessage() const { return prompter.shown().isEmpty() ? QString() : prompter.shown().back().text; }

    WorkstationClaim claim;
    WorkstationIdKeeper keeper;
};

class TakenOverId : public WorkstationIdHold {
protected:
    TakenOverId()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Glas"));
        addItem(db(), {.vnr = QStringLiteral("10-100"), .name = QStringLiteral("Champagneglas"), .stock = 100,
                       .prices = {QStringLiteral("2,00")}, .group = QStringLiteral("10")});
        addItem(db(), {.vnr = QStringLiteral("10-200"), .name = QStringLiteral("Vinglas"), .stock = 100,
                       .prices = {QStringLiteral("3,00")}, .group = QStringLiteral("10")});
        addCustomer(db(), {.custnr = customer, .name = QStringLiteral("Hansen")});
        rebuildForecastTable(db(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    }
    int savedOrders() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre")).toInt(); }
    QString savedQuantities()
    {
        return db()
            .scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(vnr, '=', antal) ORDER BY vnr) FROM ordre "
                                   "WHERE varetype = '0'"))
            .toString();
    }
    const QList<SaveWorkLine> order{
        {.vnr = QStringLiteral("10-100"), .antal = QStringLiteral("33"), .gruppe = QStringLiteral("10"), .linienr = 1},
        {.vnr = QStringLiteral("10-200"), .antal = QStringLiteral("20"), .gruppe = QStringLiteral("10"), .linienr = 2}};
    LanguageTexts texts;
};

TEST_F(TakenOverId, AProgramWhoseIdWasTakenOverSavesNothingUnderItAndTakesItsLinesAlong)
{
    Program first(testDb_, texts, QStringLiteral("AA"));
    ASSERT_EQ(first.state.workstationId, workstation);
    first.startOrder(order);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Program second(testDb_, texts, QStringLiteral("BB"));
    ASSERT_EQ(second.state.workstationId, workstation);

    // The first program's save finds its id gone: nothing is written.
    EXPECT_NE(first.saveOrder(), OrderSaveOutcome::Saved);
    EXPECT_EQ(savedOrders(), 0);
    EXPECT_TRUE(first.lastMessage().contains(QStringLiteral("overtaget"))) << first.lastMessage().toStdString();

    // It takes an id again, with its lines, and says so; its order is saved
    // whole.
    first.prompter.clear();
    first.keeper.check();
    EXPECT_EQ(first.state.workstationId, workstation + QStringLiteral("-2"));
    EXPECT_TRUE(first.lastMessage().contains(workstation + QStringLiteral("-2"))) << first.lastMessage().toStdString();
    EXPECT_TRUE(first.lastMessage().contains(QStringLiteral("ingen linjer er gået tabt")))
        << first.lastMessage().toStdString();
    EXPECT_TRUE(workLines(workstation).isEmpty());
    first.prompter.clear();
    ASSERT_EQ(first.saveOrder(), OrderSaveOutcome::Saved) << first.lastMessage().toStdString();
    EXPECT_EQ(savedQuantities(), QStringLiteral("10-100=33,10-200=20"));
}

TEST_F(TakenOverId, LinesTheOtherProgramDeletedAreMissedAndNeverSavedWithoutBeingSeen)
{
    Program first(testDb_, texts, QStringLiteral("AA"));
    first.startOrder(order);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Program second(testDb_, texts, QStringLiteral("BB"));
    ASSERT_EQ(second.state.workstationId, workstation);
    // Its "Ny Ordre" empties the id's work lines.
    second.editor.startNewDocument(NewDocumentKind::Order);
    const QStringList secondsLines = workLines(workstation);

    EXPECT_NE(first.saveOrder(), OrderSaveOutcome::Saved);
    // Nor does a second try go through under the lost id.
    EXPECT_NE(first.saveOrder(), OrderSaveOutcome::Saved);
    EXPECT_EQ(savedOrders(), 0);
    EXPECT_EQ(workLines(workstation), secondsLines);

    first.prompter.clear();
    first.keeper.check();
    EXPECT_EQ(first.state.workstationId, workstation + QStringLiteral("-2"));
    EXPECT_TRUE(first.lastMessage().contains(QStringLiteral("er slettet af det andet program")))
        << first.lastMessage().toStdString();
    // The save refuses what the screen shows and the database lacks.
    EXPECT_NE(first.saveOrder(), OrderSaveOutcome::Saved);
    EXPECT_EQ(savedOrders(), 0);
    EXPECT_EQ(workLines(workstation), secondsLines);
}

// Before the first program has noticed its loss, what would empty the id's
// work lines ("Ny Ordre", opening an order) is refused: the lines under the
// id are the new holder's.
TEST_F(TakenOverId, ALostIdEmptiesNoneOfTheNewHoldersLines)
{
    Program first(testDb_, texts, QStringLiteral("AA"));
    first.startOrder(order);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Program second(testDb_, texts, QStringLiteral("BB"));
    ASSERT_EQ(second.state.workstationId, workstation);
    second.startOrder({order.front()});
    const QStringList secondsLines = workLines(workstation);
    ASSERT_FALSE(secondsLines.isEmpty());

    try {
        first.editor.startNewDocument(NewDocumentKind::Order);
        ADD_FAILURE() << "Ny Ordre under a lost id went through";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.userMessage().contains(QStringLiteral("overtaget"))) << error.userMessage().toStdString();
    }
    EXPECT_EQ(workLines(workstation), secondsLines);

    ASSERT_EQ(second.saveOrder(), OrderSaveOutcome::Saved) << second.lastMessage().toStdString();
    const qint64 saved = db().scalar(QStringLiteral("SELECT ID FROM mainordre")).toLongLong();
    second.startOrder(order);
    const QStringList secondsNewLines = workLines(workstation);
    first.prompter.clear();
    EXPECT_FALSE(first.editor.openSavedDocument(saved));
    EXPECT_TRUE(first.lastMessage().contains(QStringLiteral("overtaget"))) << first.lastMessage().toStdString();
    EXPECT_EQ(workLines(workstation), secondsNewLines);
}

} // namespace

