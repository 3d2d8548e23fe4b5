#include "shell/WorkstationClaim.h"

namespace vardolin {

namespace {

// More programs than this on one computer is a mistake, not a need.
constexpr int maxPrograms = 99;

// The connection does nothing but hold the lock; the server must not end it
// as idle (a year, the longest it allows).
constexpr int holdSeconds = 31536000;

} // namespace

WorkstationClaim::WorkstationClaim(const DbConfig& config)
    : db_(config)
{
}

QString WorkstationClaim::claim(const QString& id)
{
    if (!db_.isOpen())
        db_.open();
    // The program's own number, in the statement: one round trip.
    db_.exec(QStringLiteral("SET SESSION wait_timeout = %1").arg(holdSeconds));
    for (int n = 1; n <= maxPrograms; ++n) {
        const QString candidate = n == 1 ? id : QStringLiteral("%1-%2").arg(id).arg(n);
        // Lock names are the server's, not the database's: the database's
        // name is part of it.
        const QVariant taken = db_.scalar(
            QStringLiteral("SELECT GET_LOCK(CONCAT('vardolin-pc-', MD5(CONCAT(DATABASE(), '/', ?))), 0)"),
            {candidate});
        if (taken.toInt() == 1)
            return candidate;
    }
    throw DbError(DbError::Kind::Statement,
                  QStringLiteral("Der kører allerede %1 programmer på arbejdspladsen %2. Luk nogle af dem, og "
                                 "start programmet igen.")
                      .arg(maxPrograms)
                      .arg(id),
                  {}, 0);
}

} // namespace vardolin
