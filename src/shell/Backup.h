#pragma once

#include "shell/Database.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vardolin {

class Prompter;

// The backup of the main database into an SQL file that recreates every
// table with its rows when loaded into an empty database with the mariadb
// client.

// The packed date-time of a file entry: year - 1980, month and day in the
// high 16 bits, hours, minutes and seconds / 2 in the low 16 bits.
quint32 packedFileDateTime(const QDateTime& dateTime);
// programFolder + "data/" + the packed date-time of `now` in decimal + ".sql".
QString backupFilePath(const QString& programFolder, const QDateTime& now);

struct BackupResult {
    bool ok = false;
    QString errorText;  // Danish, with the server's or the file's reason
    int tables = 0;
    qint64 rows = 0;
};

// Called before each table and once at the end: tables done, of `total`.
using BackupProgress = std::function<void(int done, int total, const QString& table)>;

// Dumps the database of `config` into `path` over a connection of its own:
// one consistent snapshot, each table's CREATE TABLE as the server gives it,
// then its rows as multi-row INSERTs read in slices (binary columns as
// hex), so that memory stays flat whatever the size. The file is written
// under a temporary name, readable by its owner only, and renamed to `path`
// when complete; on failure the partial file is removed.
BackupResult backupDatabase(const DbConfig& config, const QString& path, const BackupProgress& progress = {});

// "Database BackUp": "BackUp" writes the backup into the data folder,
// with the progress per table.
class BackupDialog final : public QDialog {
    Q_OBJECT
public:
    BackupDialog(const DbConfig& config, QString programFolder, Prompter& prompter, QWidget* parent = nullptr);

    // "BackUp". The clock is the file's name.
    void runBackup();
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* backupButton() const { return button_; }
    const QString& lastFile() const { return lastFile_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    DbConfig config_;
    QString programFolder_;
    Prompter& prompter_;
    std::function<QDateTime()> clock_;
    QString lastFile_;
    QPushButton* button_;
    QProgressBar* progress_;
    QLabel* status_;
};

} // namespace vardolin
