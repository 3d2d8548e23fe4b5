#pragma once

#include "shell/Database.h"
#include "shell/Lease.h"

#include <QString>

#include <memory>

namespace vardolin {

// Holds this running program's workstation id for as long as it runs. A
// second program on the same computer (a second window, or another user of a
// terminal server, where every user has the same id) then works under an id
// of its own, "<id>-2", "<id>-3", ..., instead of sharing this program's work
// lines, which its "Ny Ordre" would empty.
//
// The hold is a lease, a row in the main database (see Lease): it holds
// across a reconnect, a restart of the server and the nodes of a cluster. A
// program that ends frees its id at once; one that died frees it when its
// lease runs out.
class WorkstationClaim {
public:
    explicit WorkstationClaim(const DbConfig& config, LeaseTiming timing = {});
    WorkstationClaim(const WorkstationClaim&) = delete;
    WorkstationClaim& operator=(const WorkstationClaim&) = delete;

    // Takes `id`, or the first of "<id>-2", "<id>-3", ... that no running
    // program holds; returns the id taken. Throws DbError when the server
    // cannot be reached or every id is held.
    QString claim(const QString& id);
    // The id is held, and no other program has taken it over since.
    bool held() const { return lease_ && lease_->held(); }
    // Inside the caller's transaction on `db`: whether the id is still held,
    // kept so until that transaction ends (Lease::confirm). Throws DbError.
    bool confirm(Database& db) { return lease_ && lease_->confirm(db); }
    // After the id was taken over: lets go of it and claims again as
    // claim() does, with the id first asked for; returns the id taken.
    // Throws DbError.
    QString claimAgain();
    // The name of the lease that holds `id`.
    static QString leaseName(const QString& id);
    // The id held, or held last.
    const QString& id() const { return id_; }

private:
    DbConfig config_;
    QString asked_;
    QString id_;
    LeaseTiming timing_;
    std::unique_ptr<Lease> lease_;
};

} // namespace vardolin
