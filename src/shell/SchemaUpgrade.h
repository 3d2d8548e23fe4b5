#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vardolin {

class Database;
class Prompter;

// The start-up's schema upgrade: brings the shared main database up to what
// this program version needs by ensuring a fixed sequence of columns, four
// tables and the indexes of the order tables, in version sections, and
// writes every step into an upgrade log that the main window keeps in its
// log list. Nothing is ever dropped, renamed or changed, and no data is
// touched.

// One step of a version section.
struct SchemaStep {
    // UniqueKey: a unique key over the one column. A table whose rows repeat
    // a value cannot get it: the log names the values and the program works
    // on without the key.
    // Index: an index over the columns, in their order, that serves the
    // lists and look-ups of a large table. An index that begins with the
    // same columns serves as well. One that cannot be made is logged, and
    // the program works on without it, only slower.
    enum class Kind { Column, Table, UniqueKey, Index };
    Kind kind;
    QString table;
    QString column;  // Column, UniqueKey: the column ensured
    QString type;    // Column: the SQL type used when it must be added
    QString create;  // Table: the CREATE statement, run as written
    QString title;   // Table: the title line of its log block
    QString existed; // Table: the log line when the table was there already
    QString index;   // Index: its name when it must be made
    QStringList columns; // Index: its columns
};

struct SchemaSection {
    QString version;
    std::vector<SchemaStep> steps;
};

// The version sections in the order they run.
const std::vector<SchemaSection>& schemaSections();

// The name of the upgrade's lease.
inline constexpr const char* upgradeLockName = "opdatering";

// The name of the upgrade log file in the program folder.
inline constexpr const char* upgradeLogFileName = "Vardolin2_Update.log";

// The upgrade log: the lines of the main window's log list. Holds at most
// about 1000 lines (the oldest go first). A version section's lines are
// indented by four blanks below its header.
class UpgradeLog {
public:
    // Appends one line; writes the current section's header first when it has
    // not been written yet.
    void add(const QString& text);
    // Starts a version section.
    void newVersion(const QString& version);
    // Ends the current version section with an indented empty line, when it
    // logged anything.
    void newSection();

    const QStringList& lines() const { return lines_; }
    const QString& version() const { return versionStr_; }

private:
    QStringList lines_;
    QString currentVersion_;
    QString versionStr_;
    bool versionOut_ = false;
    qsizetype lastSectionIndex_ = -1;
    int tabSize_ = 0;
};

struct SchemaUpgradeResult {
    // Every column and table is in place. When false, the main window hides
    // its screens and shows the log, which ends in the error block.
    bool succeeded = false;
    // The log list's lines.
    QStringList log;
    // Whether the log file was written (only after a successful run).
    bool logSaved = false;
    QString logFile;
    // Why the log file could not be written.
    QString logError;
};

// Runs the whole upgrade on the main connection. Every failure is caught and
// logged; nothing is shown while it runs. After a successful run the log is
// saved over `programFolder`/Vardolin2_Update.log; when that file cannot be
// written the user is warned through the prompter and the start-up goes on.
//
// Several workstations may start at once: the run holds the lease
// upgradeLockName (see Lease) so that only one of them alters the tables at a
// time, on one server or on any nodes of a cluster, and an ALTER that
// fails is followed by a fresh look for the column, which another workstation
// may have added in the meantime. The run is a long job (Database::LongJob):
// the wait for that lock and the ALTERs have the long job's read timeout.
SchemaUpgradeResult runSchemaUpgrade(Database& db, const QString& programFolder,
                                     Prompter& prompter);
// The same without the warning, for a thread that must not ask the user
// anything: the caller shows it later with warnOfUnsavedUpgradeLog().
SchemaUpgradeResult runSchemaUpgradeQuietly(Database& db, const QString& programFolder);
// Its two halves: the upgrade with its log lines, and the log file saved
// after a successful one (logFile, logSaved and logError filled in).
SchemaUpgradeResult runSchemaUpgradeWithoutLogFile(Database& db);
void writeUpgradeLogFile(SchemaUpgradeResult& result, const QString& programFolder);
// The warning that the log file could not be written, when it could not.
void warnOfUnsavedUpgradeLog(const SchemaUpgradeResult& result, Prompter& prompter);

// Whether the column can be read (a probe that reads no rows). Any failure,
// missing table included, counts as "no".
bool columnExists(Database& db, const QString& table, const QString& column);
// Whether the table can be read.
bool tableExists(Database& db, const QString& table);

} // namespace vardolin
