#pragma once

class QCoreApplication;

namespace vardolin {

// A program asked to end by SIGTERM (a logout, a shutdown, `kill`) leaves
// its event loop and ends as a closed program ends: what it holds (its
// workstation id above all) is let go by the objects that hold it, instead
// of lingering until its lease runs out. Nothing is asked on the way out.
// Call once, with the application made.
void endOnTerminationSignal(QCoreApplication& app);

// SIGTERM came, whether or not an event loop was running to end.
bool terminationRequested();

} // namespace vardolin
