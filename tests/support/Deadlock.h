#pragma once

#include "support/TestDatabase.h"

#include <QString>
#include <QVariantList>

#include <functional>

namespace vardolin::test {

// What the heavy side of a deadlock locks: first what the victim's work will
// wait for, then, once it waits, what it holds by then.
struct DeadlockLocks {
    QString first;
    QVariantList firstValues;
    // A locking read ("... FOR UPDATE") of rows the victim holds while it waits.
    QString then;
    QVariantList thenValues;
};

// Two workstations meet in a deadlock that the server resolves by rolling
// back the lighter one: the victim. The heavy side, on a connection of its
// own, runs `locks.first` in a transaction and writes rows enough to be the
// heavier; `victimWork` runs on a connection and thread of its own; once it
// holds every row `locks.then` reads (and so waits, or is about to wait, for
// the first lock), the heavy side reads them, the server rolls the victim's
// transaction back for it, and the heavy side commits. What the victim's work made of it is the test's
// to check. A heavy side that cannot play its part fails the test; an
// exception of `victimWork` is thrown again here.
void meetInDeadlock(const TestDatabase& testDb, const DeadlockLocks& locks,
                    const std::function<void(Database& victim)>& victimWork);

} // namespace vardolin::test
