#pragma once

#include "shell/Database.h"

#include <QString>

namespace vardolin {

// Holds this running program's workstation id for as long as it runs, on a
// connection of its own. A second program on the same computer (a second
// window, or another user of a terminal server, where every user has the
// same id) then works under an id of its own, "<id>-2", "<id>-3", ...,
// instead of sharing this program's work lines, which its "Ny Ordre" would
// empty.
//
// The hold is a named lock: the server drops it with the connection, so a
// program that ended or died frees its id at once. A named lock is local to
// one server of a cluster; it only keeps programs apart, while the save's
// check of the lines it moves keeps the data right either way.
class WorkstationClaim {
public:
    explicit WorkstationClaim(const DbConfig& config);
    WorkstationClaim(const WorkstationClaim&) = delete;
    WorkstationClaim& operator=(const WorkstationClaim&) = delete;

    // Opens the connection and takes `id`, or the first of "<id>-2",
    // "<id>-3", ... that no running program holds; returns the id taken.
    // Throws DbError when the server cannot be reached or every id is held.
    QString claim(const QString& id);
    // Hands the held connection to `thread` (see Database::moveToThread).
    void moveToThread(QThread* thread) { db_.moveToThread(thread); }

private:
    Database db_;
};

} // namespace vardolin
