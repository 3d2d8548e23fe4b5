#include "shell/WorkstationClaim.h"

namespace vardolin {

namespace {

// More programs than this on one computer is a mistake, not a need.
constexpr int maxPrograms = 99;

} // namespace

WorkstationClaim::WorkstationClaim(const DbConfig& config, LeaseTiming timing)
    : config_(config)
    , timing_(timing)
{
}

QString WorkstationClaim::leaseName(const QString& id)
{
    return QStringLiteral("arbejdsplads ") + id;
}

QString WorkstationClaim::claimAgain()
{
    lease_.reset();
    return claim(asked_);
}

QString WorkstationClaim::claim(const QString& id)
{
    asked_ = id;
    // The tries' connection; the lease renews on one of its own.
    Database db(config_);
    db.open();
    for (int n = 1; n <= maxPrograms; ++n) {
        const QString candidate = n == 1 ? id : QStringLiteral("%1-%2").arg(id).arg(n);
        auto lease = std::make_unique<Lease>(config_, leaseName(candidate), timing_);
        if (lease->tryTake(db)) {
            lease_ = std::move(lease);
            id_ = candidate;
            return candidate;
        }
    }
    throw DbError(DbError::Kind::Statement,
                  QStringLiteral("Der kører allerede %1 programmer på arbejdspladsen %2. Luk nogle af dem, og "
                                 "start programmet igen.")
                      .arg(maxPrograms)
                      .arg(id),
                  {}, 0);
}

} // namespace vardolin
