// Saving a package of 50 members on the bench database: a new package (head
// and members in one transaction, its number checked under a locking read)
// and an opened package saved again (head by id, members replaced). The
// packages the bench makes are removed again afterwards. Each beside its
// floor, measured in the same run: the same head and members written through
// the client library in one transaction, one statement for the head and one
// multi-row INSERT for the 50 members (after one DELETE of the old members
// for the opened package), no locking reads.

#include "masterdata/Packages.h"
#include "shell/Database.h"
#include "support/BenchDatabase.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <memory>

using namespace vardolin;

namespace {

// The member count for every bench package; SaveOpenedPackage also requires a loaded package to
// come back with exactly this many members.
constexpr int members = 50;
// Every package number made here starts with this prefix, so the LIKE 'BENCH-%' deletes in
// removeBenchPackages find them all.
const QString benchPrefix = QStringLiteral("BENCH-");

PackageDraft packageOf50(const QString& nr)
{
    PackageDraft draft;
    draft.nr = nr;
    draft.navn = QStringLiteral("Bænkpakke med 50 varer");
    draft.group = QStringLiteral("10");
    draft.prices = {QStringLiteral("499,00"), QStringLiteral("479,00"), QStringLiteral("459,00"),
                    QStringLiteral("439,00"), QStringLiteral("419,00")};
    draft.moms = QStringLiteral("25");
    draft.tekst = QStringLiteral("Alt til festen");
    for (int i = 1; i <= members; ++i) {
        PackageMemberLine member;
        // Member numbers run group 10 to 19, then the index padded to three digits: i = 1 gives
        // "11-001", i = 10 gives "10-010", i = 50 gives "10-050"; antal cycles 2, 3, 4, 1.
        member.nr = QStringLiteral("%1-%2").arg(10 + i % 10).arg(i, 3, 10, QLatin1Char('0'));
        member.navn = QStringLiteral("Vare %1").arg(i);
        member.antal = QString::number(1 + i % 4);
        member.pris = QStringLiteral("12,50");
        member.moms = QStringLiteral("25");
        draft.members.append(member);
    }
    return draft;
}

void removeBenchPackages(Database& db)
{
    // Members are matched on their gruppe, which holds the package number, and are removed before
    // the heads.
    db.exec(QStringLiteral("DELETE FROM pakkevare WHERE gruppe LIKE 'BENCH-%'"));
    db.exec(QStringLiteral("DELETE FROM pakkegruppe WHERE nr LIKE 'BENCH-%'"));
}

// The floor's statements writing `draft` (its head by id when it has one).
class PackageFloor {
public:
    // All statements are built once here, so run() only times sending them; each value goes
    // through bench::sqlLiteral before it is spliced in.
    PackageFloor(MYSQL* connection, const PackageDraft& draft) : connection_(connection)
    {
        const auto q = [&](const QString& text) { return bench::sqlLiteral(connection, text); };
        // Each value's position matches its column in headColumns, and the UPDATE branch pairs
        // them by index, so both lists must keep the same order and length.
        const QList<QByteArray> head{q(draft.nr),        q(draft.navn),      q(draft.group),     "'8'",
                                     "'0'",              q(draft.prices[0]), q(draft.prices[1]), q(draft.prices[2]),
                                     q(draft.prices[3]), q(draft.prices[4]), q(draft.moms),      q(draft.tekst),
                                     q(draft.finans),    q(draft.erstat),    "'0'"};
        static const QList<QByteArray> headColumns{"nr",     "navn",   "vgruppe", "varetype", "slettet",
                                                   "price1", "price2", "price3",  "price4",   "price5",
                                                   "moms",   "tekst",  "finans",  "erstat",   "norabat"};
        // An id of 0 means a new package, written with one INSERT; otherwise the head is updated
        // by ID and the old members are deleted by package number before they are written again.
        if (draft.id == 0) {
            statements_ << "INSERT INTO pakkegruppe (" + headColumns.join(", ") + ") VALUES (" + head.join(", ") + ")";
        } else {
            QList<QByteArray> set;
            for (qsizetype i = 0; i < head.size(); ++i)
                set << headColumns[i] + " = " + head[i];
            statements_ << "UPDATE pakkegruppe SET " + set.join(", ") + " WHERE ID = " + QByteArray::number(draft.id);
            statements_ << "DELETE FROM pakkevare WHERE gruppe = " + q(draft.nr);
        }
        // All members go in one multi-row INSERT, whatever their count.
        QList<QByteArray> rows;
        for (const PackageMemberLine& m : draft.members)
            rows << "(" + q(draft.nr) + ", " + q(m.nr) + ", " + q(m.navn) + ", " + q(m.pris) + ", " + q(m.antal) + ", "
                        + q(m.moms) + ", " + q(m.total) + ", '19', '0')";
        statements_ << "INSERT INTO pakkevare (gruppe, nr, navn, pris, antal, moms, total, varetype, slettet) VALUES "
                           + rows.join(", ");
    }
    bool run() const { return bench::runTransaction(connection_, statements_); }

private:
    MYSQL* connection_;
    QList<QByteArray> statements_;
};

void SaveNewPackage(benchmark::State& state)
{
    const std::unique_ptr<Database> db = bench::connectBench();
    removeBenchPackages(*db);
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    if (!connection) {
        state.SkipWithError("no client-library connection");
        return;
    }
    const PackageFloor floor(connection, packageOf50(benchPrefix + QStringLiteral("FLOOR")));
    bench::FloorRatio figures;
    int n = 0;
    for (auto _ : state) {
        // The floor runs while the benchmark clock is paused; FloorRatio keeps its own time for it
        // and for the action.
        state.PauseTiming();
        figures.timeFloor([&] {
            if (!floor.run())
                state.SkipWithError("floor not written");
        });
        // The floor's package is removed each round, so the next floor INSERT writes a fresh head
        // and members again.
        db->exec(QStringLiteral("DELETE FROM pakkevare WHERE gruppe = 'BENCH-FLOOR'"));
        db->exec(QStringLiteral("DELETE FROM pakkegruppe WHERE nr = 'BENCH-FLOOR'"));
        // Each round saves a new number, BENCH-1, BENCH-2 and so on. The draft is built while the
        // clock is still paused.
        PackageDraft draft = packageOf50(benchPrefix + QString::number(++n));
        state.ResumeTiming();
        figures.timeAction([&] {
            // A true result from savePackage is treated as a refusal and stops the benchmark.
            if (savePackage(*db, draft))
                state.SkipWithError("refused");
        });
    }
    // The saved packages and the floor's package share the prefix, so this one call removes all of
    // them.
    removeBenchPackages(*db);
    figures.report(state, "save");
}
BENCHMARK(SaveNewPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

void SaveOpenedPackage(benchmark::State& state)
{
    const std::unique_ptr<Database> db = bench::connectBench();
    removeBenchPackages(*db);
    PackageDraft made = packageOf50(benchPrefix + QStringLiteral("OPEN"));
    if (savePackage(*db, made)) {
        state.SkipWithError("refused");
        return;
    }
    // savePackage does not hand back an id here, so the ID is read back by package number before
    // loading.
    const qint64 id = db->scalar(QStringLiteral("SELECT ID FROM pakkegruppe WHERE nr = ?"), {made.nr}).toLongLong();
    const std::optional<PackageDraft> opened = loadPackage(*db, id);
    if (!opened || opened->members.size() != members) {
        state.SkipWithError("not opened");
        return;
    }
    // The floor rewrites a package of its own, made as the opened one is.
    PackageDraft floorDraft = packageOf50(benchPrefix + QStringLiteral("FLOOR"));
    // The floor's package is first saved through savePackage, so the floor rewrites a row that
    // already exists, as the action does.
    if (savePackage(*db, floorDraft)) {
        state.SkipWithError("refused");
        return;
    }
    // Once the id is set, PackageFloor builds the UPDATE, DELETE and INSERT path instead of an
    // INSERT of the head.
    floorDraft.id =
        db->scalar(QStringLiteral("SELECT ID FROM pakkegruppe WHERE nr = ?"), {floorDraft.nr}).toLongLong();
    const PackageFloor floor(forecastdetail::nativeConnection(*db), floorDraft);
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] {
            if (!floor.run())
                state.SkipWithError("floor not written");
        });
        state.ResumeTiming();
        // Each round saves a fresh copy of the loaded package, so every save starts from the same
        // state.
        PackageDraft draft = *opened;
        figures.timeAction([&] {
            if (savePackage(*db, draft))
                state.SkipWithError("refused");
        });
    }
    // Removes the opened package and the floor's package, since both carry the prefix.
    removeBenchPackages(*db);
    figures.report(state, "save");
}
BENCHMARK(SaveOpenedPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
