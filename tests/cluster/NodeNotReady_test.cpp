// A node that does not serve the program (cut off from the others, or still
// catching up) answers with its own English words; the user reads that the
// server is not ready and that nothing was saved.

#include "TestCluster.h"

#include "shell/Database.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace vardolin::test {
namespace {

TEST(ClusterNodeNotReady, IsToldInDanishAndNothingIsSaved)
{
    TestCluster cluster(TestCluster::Schema::Empty);
    cluster.runSql(QStringLiteral("CREATE TABLE t (ID INT AUTO_INCREMENT PRIMARY KEY, navn VARCHAR(10));"));
    auto db = cluster.connect(3);
    auto admin = cluster.connect(3);
    // The node refuses statements as one that is not ready does.
    admin->exec(QStringLiteral("SET GLOBAL wsrep_reject_queries = ALL"));
    struct Restore {
        Database& admin;
        ~Restore() { admin.exec(QStringLiteral("SET GLOBAL wsrep_reject_queries = NONE")); }
    } restore{*admin};

    ScriptedPrompter prompter;
    EXPECT_FALSE(runAction(prompter, [&] {
        runTransaction(*db, [&] {
            db->exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {QStringLiteral("x")});
        });
    }));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown().front().caption, QStringLiteral("Databasefejl"));
    const QString message = prompter.shown().front().text;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Databaseserveren er ikke klar"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Intet er gemt"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("WSREP has not yet prepared node"))) << message.toStdString();
    EXPECT_EQ(cluster.connect(1)->scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
}

} // namespace
} // namespace vardolin::test
