// Saving a package of 50 members on the bench database: a new package (head
// and members in one transaction, its number checked under a locking read)
// and an opened package saved again (head by id, members replaced). The
// packages the bench makes are removed again afterwards.

#include "masterdata/Packages.h"
#include "shell/Database.h"
#include "support/BenchDatabase.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <memory>

using namespace vardolin;

namespace {

constexpr int members = 50;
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
    db.exec(QStringLiteral("DELETE FROM pakkevare WHERE gruppe LIKE 'BENCH-%'"));
    db.exec(QStringLiteral("DELETE FROM pakkegruppe WHERE nr LIKE 'BENCH-%'"));
}

void SaveNewPackage(benchmark::State& state)
{
    const std::unique_ptr<Database> db = bench::connectBench();
    removeBenchPackages(*db);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PackageDraft draft = packageOf50(benchPrefix + QString::number(++n));
        state.ResumeTiming();
        if (savePackage(*db, draft))
            state.SkipWithError("refused");
    }
    removeBenchPackages(*db);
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
    const qint64 id = db->scalar(QStringLiteral("SELECT ID FROM pakkegruppe WHERE nr = ?"), {made.nr}).toLongLong();
    const std::optional<PackageDraft> opened = loadPackage(*db, id);
    if (!opened || opened->members.size() != members) {
        state.SkipWithError("not opened");
        return;
    }
    for (auto _ : state) {
        PackageDraft draft = *opened;
        if (savePackage(*db, draft))
            state.SkipWithError("refused");
    }
    removeBenchPackages(*db);
}
BENCHMARK(SaveOpenedPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
