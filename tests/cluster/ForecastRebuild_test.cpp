// Forecast rebuilds on a cluster: two on two nodes at once, where the
// cluster aborts one where they meet and that one, undone whole, runs again
// until it is made; and one while workstations on the other nodes save
// orders all the time, which finishes and counts every save once; and one
// that other nodes' saves keep meeting, which waits saying why, for as long as
// it takes, and can be cancelled; and the start-up's first build, which asks
// whether to wait on.

#include "ClusterWorkstation.h"
#include "TestCluster.h"

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "support/ScriptedPrompter.h"
#include "shell/Database.h"
#include "shell/Prompter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <mutex>
#include <thread>
#include <vector>

namespace vardolin::test {
namespace {

QStringList forecastRowTexts(Database& db)
{
    QStringList rows;
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM forcast ORDER BY vnr"));
    while (query.next()) {
        QStringList values;
        for (int i = 1; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char(' '));
    }
    return rows;
}

// 50 items V0 ... V49 with stock alone.
void addPlainItems(const TestCluster& cluster)
{
    QString items;
    for (int i = 0; i < 50; ++i)
        items += QStringLiteral("%1('V%2', %3)").arg(items.isEmpty() ? "" : ",").arg(i).arg(10 + i % 7);
    cluster.runSql(QStringLiteral("INSERT INTO vare (vnr, antal) VALUES %1;").arg(items));
}

TEST(ClusterForecastRebuild, TwoRebuildsOnTwoNodesAtOnceBothFinish)
{
    TestCluster cluster;
    addPlainItems(cluster);
    const QDateTime base(QDate(2026, 1, 5), QTime(0, 0));
    auto node1 = cluster.connect(1);
    rebuildForecastTable(*node1, base, {});
    const QStringList alone = forecastRowTexts(*node1);
    ASSERT_EQ(alone.size(), 50);

    // The cluster aborts one where they meet; it runs again and finishes.
    for (int round = 0; round < 2; ++round) {
        QString failure;
        std::thread other([&] {
            try {
                auto node2 = cluster.connect(2);
                rebuildForecastTable(*node2, base, {});
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
        });
        EXPECT_NO_THROW(rebuildForecastTable(*node1, base, {})) << round;
        other.join();
        EXPECT_TRUE(failure.isEmpty()) << round << ": " << failure.toStdString();
    }
    node1->exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    EXPECT_EQ(forecastRowTexts(*node1), alone);
}

TEST(ClusterForecastRebuild, FinishesWhileAnotherNodeSavesOrdersAndCountsEverySave)
{
    TestCluster cluster;
    const LanguageTexts texts = clusterTexts();
    {
        auto node1 = cluster.connect(1);
        addClusterOrderBasics(*node1);
        QString items;
        for (int i = 0; i < 2000; ++i)
            items += QStringLiteral("%1('10-%2', 'Vare %2', 50, '10,00', '9,00', '8,00', '7,00', '6,00', '10')")
                         .arg(items.isEmpty() ? "" : ",")
                         .arg(100 + i);
        node1->exec(QStringLiteral("INSERT INTO vare (vnr, vnavn, antal, price1, price2, price3, price4, price5, "
                                   "gruppe) VALUES %1").arg(items));
    }
    const QDateTime oldBase(QDate(2026, 1, 5), QTime(0, 0));
    auto node1 = cluster.connect(1);
    rebuildForecastTable(*node1, oldBase, {});

    // The workstations on nodes 2 and 3 save order after order, over
    // periods that lie inside the old window, inside the new one only, and
    // before the new base, until the rebuilds have ended.
    std::atomic<bool> rebuilding{true};
    std::atomic<int> saved{0};
    std::atomic<int> tried{0};
    std::mutex refusedMutex;
    QStringList refused;
    const auto saveOrders = [&](int node) {
        ScriptedPrompter prompter;
        ClusterWorkstation workstation(cluster.connect(node), texts,
                                       QStringLiteral("0000000") + QString::number(node) + QStringLiteral("192.168.1.2")
                                           + QString::number(node), prompter);
        for (int i = node; rebuilding || i % 10 != 0; ++i) {
            const QDate delivery = oldBase.date().addDays(3 + (i * 37) % 400);
            const QString number = workstation.saveNewOrder(
                {{.vnr = QStringLiteral("10-%1").arg(100 + i % 7), .antal = QString::number(1 + i % 3)},
                 {.vnr = QStringLiteral("10-%1").arg(100 + (i * 13) % 2000), .antal = QStringLiteral("2"),
                  .linienr = 2}},
                delivery, delivery.addDays(1 + i % 5));
            ++tried;
            if (number.isEmpty()) {
                const std::lock_guard lock(refusedMutex);
                for (const auto& shown : prompter.shown())
                    refused << shown.text;
                prompter.clear();
            } else {
                ++saved;
            }
        }
    };
    std::thread saving2(saveOrders, 2);
    std::thread saving3(saveOrders, 3);

    QStringList failures;
    int triedBefore = 0;
    int rounds = 0;
    for (int round = 0; round < 15 && saved.load() < 20; ++round, ++rounds) {
        // The saves are under way before the rebuild starts.
        while (tried.load() == triedBefore)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        try {
            rebuildForecastTable(*node1, oldBase.addDays(10 * (round + 1)), {});
        } catch (const DbError& error) {
            failures << error.userMessage();
        }
        triedBefore = tried.load();
    }
    rebuilding = false;
    saving2.join();
    saving3.join();

    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    // The two workstations meet each other in the order number series: a
    // save may give up as a deadlock's victim after its tries, never on
    // account of the rebuild's locks.
    for (const QString& text : refused)
        EXPECT_TRUE(text.contains(QStringLiteral("Deadlock found"))) << text.toStdString();
    EXPECT_GE(saved.load(), 20) << rounds << " rebuilds, " << refused.size() << " saves refused";
    node1->exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
    const QStringList differences = forecastDifferences(forecastRows(*node1), recomputedForecast(*node1));
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << ": "
                                       << differences.mid(0, 5).join(QLatin1Char('\n')).toStdString();
}

// Workstations on nodes 2 and 3 take order numbers from the settings row one
// after the other, as a busy day's saves do, until `busy` is cleared or this
// ends.
struct BusyNodes {
    explicit BusyNodes(const TestCluster& cluster)
    {
        const auto takeNumbers = [this, &cluster](int node) {
            auto db = cluster.connect(node);
            while (busy) {
                try {
                    db->exec(QStringLiteral("UPDATE setup SET ordrenr = ordrenr + 1"));
                } catch (const DbError&) {
                    // Met the build's locks: the next number is taken anew.
                }
            }
        };
        for (int i = 0; i < 12; ++i)
            workstations.emplace_back(takeNumbers, 2 + i % 2);
    }
    ~BusyNodes()
    {
        busy = false;
        for (auto& thread : workstations)
            thread.join();
    }

    std::atomic<bool> busy{true};
    std::vector<std::thread> workstations;
};

TEST(ClusterForecastRebuild, WaitsThroughOtherNodesSavesSayingWhyAndCanBeCancelled)
{
    TestCluster cluster;
    addPlainItems(cluster);
    const QDate today(2026, 3, 2);
    auto node1 = cluster.connect(1);
    rebuildForecastTable(*node1, QDateTime(QDate(2026, 1, 5), QTime(0, 0)), {});
    const QStringList before = forecastRowTexts(*node1);

    BusyNodes saves(cluster);
    std::atomic<bool>& busy = saves.busy;

    // The user cancels once the window says the build waits: nothing has
    // changed and nothing is shown. (A build that met no save is made.)
    std::optional<QDateTime> baseBefore = loadForecastBase(*node1);
    bool cancelled = false;
    for (int attempt = 0; attempt < 40 && !cancelled; ++attempt) {
        ScriptedPrompter prompter;
        prompter.answer({true});
        int told = 0;
        const bool built = buildForecast(*node1, prompter, {}, today.addDays(attempt), [&](int triesMet) {
            EXPECT_EQ(triesMet, ++told);
            throw ForecastBuildCancelled();
        });
        EXPECT_EQ(prompter.shown().size(), 1u); // the question alone
        if (told > 0) {
            cancelled = true;
            EXPECT_FALSE(built);
            EXPECT_EQ(loadForecastBase(*node1), baseBefore);
        } else {
            EXPECT_TRUE(built);
            baseBefore = loadForecastBase(*node1);
        }
    }
    ASSERT_TRUE(cancelled) << "the other nodes' saves never met a build";

    // Not cancelled, the build waits as long as the saves go on, the window
    // told each wait, and is made once they let it through.
    int told = 0;
    for (int attempt = 0; attempt < 40 && told == 0; ++attempt) {
        ScriptedPrompter prompter;
        prompter.answer({true});
        EXPECT_TRUE(buildForecast(*node1, prompter, {}, today, [&](int triesMet) {
            EXPECT_EQ(triesMet, ++told);
            if (told == 3)
                busy = false;
        }));
        EXPECT_EQ(prompter.shown().size(), 1u) << prompter.shown().back().text.toStdString();
    }
    EXPECT_GT(told, 0);
    EXPECT_EQ(loadForecastBase(*node1), forecastBaseBefore(today, 14));
    EXPECT_EQ(forecastRowTexts(*node1), before);
}

// Says Yes to the first build's question and answers the question whether
// to wait on as `waitOn` says, counting it and keeping its text.
struct StartUpPrompter final : Prompter {
    bool askYesNo(const QString&, const QString& text) override
    {
        if (text == forecastQuestionText())
            return true;
        ++waitQuestions;
        waitText = text;
        return waitOn();
    }
    void information(const QString&, const QString& text) override { shown << text; }
    void warning(const QString&, const QString& text) override { shown << text; }
    void error(const QString&, const QString& text) override { shown << text; }
    bool confirm(const QString&, const QString&, const QString&, bool) override { return false; }

    std::function<bool()> waitOn = [] { return false; };
    int waitQuestions = 0;
    QString waitText;
    QStringList shown;
};

// The start-up's first build meets the same saves: it keeps trying, asks
// now and then whether to wait on, saying why; a No leaves the table empty
// for the next start to ask again, a Yes waits on until the build is made.
TEST(ClusterForecastRebuild, TheStartUpsFirstBuildAsksWhetherToWaitOn)
{
    TestCluster cluster;
    addPlainItems(cluster);
    const QDate today(2026, 3, 2);
    auto node1 = cluster.connect(1);
    BusyNodes saves(cluster);

    bool asked = false;
    for (int attempt = 0; attempt < 40 && !asked; ++attempt) {
        node1->exec(QStringLiteral("DELETE FROM forcast"));
        StartUpPrompter prompter;
        const FirstForecastBuild outcome =
            firstForecastBuild(*node1, prompter, {}, today, std::chrono::milliseconds(0));
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(QLatin1Char('\n')).toStdString();
        if (prompter.waitQuestions > 0) {
            asked = true;
            EXPECT_EQ(outcome, FirstForecastBuild::Declined);
            EXPECT_EQ(prompter.waitQuestions, 1);
            EXPECT_TRUE(prompter.waitText.contains(QStringLiteral("andre arbejdspladser gemmer samtidig")))
                << prompter.waitText.toStdString();
            EXPECT_TRUE(forecastTableEmpty(*node1));
        } else {
            // A build that met no save is made.
            EXPECT_EQ(outcome, FirstForecastBuild::Built);
        }
    }
    ASSERT_TRUE(asked) << "the other nodes' saves never met a build";

    // Waiting on: asked again each time, until the saves stop and let the
    // build through.
    int waits = 0;
    for (int attempt = 0; attempt < 40 && waits == 0; ++attempt) {
        node1->exec(QStringLiteral("DELETE FROM forcast"));
        StartUpPrompter prompter;
        prompter.waitOn = [&] {
            if (++waits == 3)
                saves.busy = false;
            return true;
        };
        EXPECT_EQ(firstForecastBuild(*node1, prompter, {}, today, std::chrono::milliseconds(0)),
                  FirstForecastBuild::Built);
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(waits, 0);
    EXPECT_FALSE(forecastTableEmpty(*node1));
    EXPECT_EQ(loadForecastBase(*node1), forecastBaseBefore(today, 10));
}

} // namespace
} // namespace vardolin::test
