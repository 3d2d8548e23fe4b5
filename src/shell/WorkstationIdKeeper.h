#pragma once

#include <QString>

namespace vardolin {

struct AppState;
class Database;
class Prompter;
class WorkstationClaim;

// What the program does when another program has taken its workstation id
// over (this one stood still, or was cut off from the server, for longer
// than its hold lasts): it writes nothing more under that id, takes an id
// again as the start does, moves the work lines its order screen shows
// along to it, and tells the user what happened. Until it holds an id again
// the save refuses (confirm()).
class WorkstationIdKeeper {
public:
    // `db` is the program's main connection, used on its own thread.
    WorkstationIdKeeper(WorkstationClaim& claim, Database& db, AppState& state, Prompter& prompter);

    // Looks once whether the id is still held, and acts when it is not.
    // Called now and then on the program's thread.
    void check();

private:
    WorkstationClaim& claim_;
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    // The user was told of the loss and no id could be taken again yet.
    bool toldLost_ = false;
    // A check is under way (its message is on screen).
    bool checking_ = false;
};

} // namespace vardolin
