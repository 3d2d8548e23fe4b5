#include "support/TestDatabase.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

class DatabaseLayer : public DatabaseTest {
protected:
    DatabaseLayer() : DatabaseTest(TestDatabase::Schema::Empty) {}
};

TEST_F(DatabaseLayer, TextRoundTripsThroughBoundParameters)
{
    db().exec(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, navn TEXT)"));
    for (const QString& text : {QStringLiteral("O'Brien\\"), QStringLiteral("Ærø"),
                                QStringLiteral("'; DROP TABLE t; --")}) {
        db().exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {text});
        const qint64 id = db().lastInsertId();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM t WHERE id = ?"), {id}).toString(), text);
    }
}

} // namespace
