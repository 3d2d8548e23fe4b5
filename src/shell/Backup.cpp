/*
 * Writes an SQL dump of the configured database into a file under the program folder's data/
 * directory. backupDatabase opens its own connection, takes one consistent snapshot and passes
 * each base table, in name order, to dumpTable. dumpTable writes DROP, CREATE and batched INSERT
 * statements through BackupFile. BackupFile writes to a ".part" file and renames it to the final
 * name only after every step succeeded. BackupDialog names the file from a packed timestamp, runs
 * the backup on the window's thread, and reports progress per table and the outcome through the
 * Prompter.
 */
#include "shell/Backup.h"

#include "shell/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vardolin {

namespace {

const QString dialogCaption = QStringLiteral("Database BackUp");
// Values read per slice (a slice holds at most this many rows' values in
// memory), and the size at which an INSERT statement is ended.
constexpr int sliceValues = 400000;
// A statement is closed once it has grown to this size (1 MiB), so it can exceed the limit by at
// most one row.
constexpr qsizetype statementBytes = 1 << 20;

// Integer and Real values are written bare, Binary values as hex literals, and ServerText and Text
// values as quoted strings.
enum class ValueKind { Integer, Real, Binary, ServerText, Text };

struct Column {
    QString name;
    ValueKind kind;
};

QString quotedName(const QString& name)
{
    // Embedded backticks are doubled: a`b becomes `a``b`.
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
}

// The input is information_schema's DATA_TYPE, the bare type name. Any type not listed here, such
// as varchar or enum, is treated as Text and quoted.
ValueKind kindOf(const QString& dataType)
{
    const QString t = dataType.toLower();
    static const QStringList integers{QStringLiteral("tinyint"), QStringLiteral("smallint"),
                                      QStringLiteral("mediumint"), QStringLiteral("int"),
                                      QStringLiteral("bigint")};
    static const QStringList binaries{QStringLiteral("tinyblob"), QStringLiteral("blob"),
                                      QStringLiteral("mediumblob"), QStringLiteral("longblob"),
                                      QStringLiteral("binary"), QStringLiteral("varbinary"), QStringLiteral("bit")};
    static const QStringList serverTexts{QStringLiteral("decimal"), QStringLiteral("date"),
                                         QStringLiteral("datetime"), QStringLiteral("timestamp"),
                                         QStringLiteral("time"), QStringLiteral("year")};
    if (integers.contains(t))
        return ValueKind::Integer;
    if (t == QLatin1String("double") || t == QLatin1String("float"))
        return ValueKind::Real;
    if (binaries.contains(t))
        return ValueKind::Binary;
    if (serverTexts.contains(t))
        return ValueKind::ServerText;
    return ValueKind::Text;
}

// What the SELECT reads for a column: binary columns as hex, decimals and
// temporal values as the server writes them.
QString selectExpression(const Column& column)
{
    switch (column.kind) {
    case ValueKind::Binary: return QStringLiteral("HEX(%1)").arg(quotedName(column.name));
    case ValueKind::ServerText: return QStringLiteral("CAST(%1 AS CHAR)").arg(quotedName(column.name));
    default: return quotedName(column.name);
    }
}

void appendQuoted(QByteArray& out, const QString& text)
{
    // Only these six bytes are escaped. Bytes of 0x80 and above pass through unchanged, so
    // multi-byte UTF-8 stays intact for the header's SET NAMES utf8mb4.
    out.append('\'');
    const QByteArray bytes = text.toUtf8();
    for (const char c : bytes) {
        switch (c) {
        case '\\': out.append("\\\\"); break;
        case '\'': out.append("\\'"); break;
        case '\0': out.append("\\0"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\x1a': out.append("\\Z"); break;
        default: out.append(c);
        }
    }
    out.append('\'');
}

void appendValue(QByteArray& out, const Column& column, const QVariant& value)
{
    if (value.isNull()) {
        out.append("NULL");
        return;
    }
    switch (column.kind) {
    case ValueKind::Integer:
        // An integer is written from its text form, so large bigint values are not rounded through
        // a double.
        out.append(value.toString().toLatin1());
        return;
    case ValueKind::Real:
        // Seventeen significant digits give back the same double.
        out.append(QByteArray::number(value.toDouble(), 'g', 17));
        return;
    case ValueKind::Binary: {
        const QByteArray hex = value.toString().toLatin1();
        // An empty binary value is written as an empty string rather than as an empty hex literal.
        if (hex.isEmpty())
            out.append("''");
        else
            out.append("X'").append(hex).append('\'');
        return;
    }
    case ValueKind::ServerText:
    case ValueKind::Text:
        appendQuoted(out, value.toString());
        return;
    }
}

// Why a file could not be written, in Danish, with the system's own text
// after it. `error` is errno as the failure left it.
QString fileWriteFailure(const QFile& file, const QString& path, int error)
{
    QString reason;
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    // A full disk is also recognised when the volume reports zero free bytes, even if errno names
    // no full-disk error.
    if (error == ENOSPC || error == EDQUOT || (storage.isValid() && storage.bytesAvailable() == 0))
        reason = QStringLiteral("Der er ikke plads til mere på disken. Frigør plads, og tag backup igen.");
    else if (error == EFBIG)
        reason = QStringLiteral("Filen er blevet større, end filsystemet tillader.");
    else if (error == EACCES || error == EPERM || error == EROFS)
        reason = QStringLiteral("Der er ikke adgang til at skrive i mappen.");
    else if (error == EIO)
        reason = QStringLiteral("Disken meldte en skrivefejl.");
    else
        reason = QStringLiteral("Filen kunne ikke skrives færdig.");
    QString detail = file.errorString();
    // Qt's error text is replaced by the system's own text only when errno has a value and Qt's
    // text is empty or generic.
    if (error != 0 && (detail.isEmpty() || detail == QLatin1String("Unknown error")))
        detail = QString::fromLocal8Bit(std::strerror(error));
    return QStringLiteral("Backup-filen %1 kan ikke skrives: %2\n%3").arg(path, reason, detail);
}

// Every write goes to path + ".part". The destructor removes that file unless finish renamed it,
// so any early return leaves no partial backup under the final name.
class BackupFile {
public:
    explicit BackupFile(QString path) : path_(std::move(path)), temporary_(path_ + QStringLiteral(".part")) {}
    ~BackupFile()
    {
        if (!done_) {
            file_.close();
            QFile::remove(temporary_);
        }
    }

    bool open(QString* error)
    {
        // A leftover ".part" from an earlier run is removed, and the new file is created readable
        // and writable by its owner only.
        QFile::remove(temporary_);
        file_.setFileName(temporary_);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            *error = QStringLiteral("Backup-filen %1 kan ikke oprettes: %2").arg(temporary_, file_.errorString());
            return false;
        }
        // The owner-only mode is applied again explicitly, because the mode given at creation is
        // reduced by the process umask.
        file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    bool write(const QByteArray& bytes, QString* error)
    {
        // errno is cleared first, so any value found after a failure comes from this write.
        errno = 0;
        if (file_.write(bytes) != bytes.size()) {
            *error = fileWriteFailure(file_, temporary_, errno);
            return false;
        }
        return true;
    }
    bool finish(QString* error)
    {
        errno = 0;
        // A failed flush is reported like a failed write; the rename is attempted only after a
        // successful flush and close.
        if (!file_.flush()) {
            *error = fileWriteFailure(file_, temporary_, errno);
            return false;
        }
        file_.close();
        // A backup of the same second replaces the earlier one.
        if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(path_).constData()) != 0) {
            *error = QStringLiteral("Backup-filen %1 kan ikke omdøbes til %2.").arg(temporary_, path_);
            return false;
        }
        done_ = true;
        return true;
    }

private:
    QString path_;
    QString temporary_;
    QFile file_;
    bool done_ = false;
};

// Writes one table's structure and rows.
bool dumpTable(Database& db, const QString& table, BackupFile& file, BackupResult& result, QString* error)
{
    // A table that was listed but has no SHOW CREATE result is skipped without writing anything,
    // and the dump goes on.
    QSqlQuery create = db.exec(QStringLiteral("SHOW CREATE TABLE %1").arg(quotedName(table)));
    if (!create.next())
        return true;
    QByteArray out;
    out.append("\n-- ").append(table.toUtf8()).append("\nDROP TABLE IF EXISTS ").append(quotedName(table).toUtf8());
    // Column 1 of SHOW CREATE TABLE holds the CREATE statement itself.
    out.append(";\n").append(create.value(1).toString().toUtf8()).append(";\n");

    QList<Column> columns;
    QStringList keyColumns;
    bool integerKey = false;
    QSqlQuery columnQuery = db.exec(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_KEY FROM "
                                                   "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                                   "AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                                    {table});
    while (columnQuery.next()) {
        const Column column{columnQuery.value(0).toString(), kindOf(columnQuery.value(1).toString())};
        if (columnQuery.value(2).toString() == QLatin1String("PRI")) {
            keyColumns << column.name;
            // integerKey reflects only the last key column seen. It is used only when the key has
            // exactly one column.
            integerKey = column.kind == ValueKind::Integer;
        }
        columns.append(column);
    }
    // The structure is written before the rows; a table whose columns cannot be listed ends here
    // with no INSERTs.
    if (!file.write(out, error))
        return false;
    if (columns.isEmpty())
        return true;

    QStringList names;
    QStringList expressions;
    for (const Column& column : columns) {
        names << quotedName(column.name);
        expressions << selectExpression(column);
    }
    const QByteArray insertHead = QStringLiteral("INSERT INTO %1 (%2) VALUES\n")
                                      .arg(quotedName(table), names.join(QLatin1Char(',')))
                                      .toUtf8();
    const QString select = QStringLiteral("SELECT %1 FROM %2").arg(expressions.join(QLatin1Char(',')), quotedName(table));
    // A single whole-number key reads the table in slices by that key; any
    // other table (small ones only, in this schema) in one read.
    const bool slices = keyColumns.size() == 1 && integerKey;
    const int keyIndex = slices ? int(names.indexOf(quotedName(keyColumns.front()))) : -1;
    // The slice size keeps about sliceValues values per read, within 500 to 20000 rows. For
    // example, 40 columns give 10000 rows, 2 columns give 200000 clamped to 20000, and 1000
    // columns give 400 raised to 500.
    const int sliceRows = std::clamp(sliceValues / int(columns.size()), 500, 20000);

    QByteArray statement;
    // Ends and writes the pending INSERT. An empty statement writes nothing and counts as success.
    const auto endStatement = [&]() {
        if (statement.isEmpty())
            return true;
        statement.append(";\n");
        const bool ok = file.write(statement, error);
        statement.clear();
        return ok;
    };
    QVariant lastKey;
    for (;;) {
        // Reads in slices by key: the first slice takes the lowest keys, and each later one starts
        // after lastKey, always ordered by the key and limited to sliceRows. A table without
        // slices is read in this single query.
        QSqlQuery rows = !slices ? db.exec(select)
            : lastKey.isValid()
            ? db.exec(select + QStringLiteral(" WHERE %1 > ? ORDER BY %1 LIMIT %2").arg(names[keyIndex]).arg(sliceRows),
                      {lastKey})
            : db.exec(select + QStringLiteral(" ORDER BY %1 LIMIT %2").arg(names[keyIndex]).arg(sliceRows));
        int count = 0;
        while (rows.next()) {
            ++count;
            // The first row of a statement brings the INSERT head, and each later row is preceded
            // by ",\n".
            statement.append(statement.isEmpty() ? insertHead : QByteArray(",\n"));
            statement.append('(');
            for (int i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    statement.append(',');
                appendValue(statement, columns[i], rows.value(i));
            }
            statement.append(')');
            if (slices)
                lastKey = rows.value(keyIndex);
            if (statement.size() >= statementBytes && !endStatement())
                return false;
        }
        result.rows += count;
        // A slice shorter than sliceRows is the last one. When the table ends on a full slice, one
        // more query is made and returns nothing.
        if (!slices || count < sliceRows)
            break;
    }
    // Writes the rows still pending after the last slice.
    return endStatement();
}

} // namespace

// Packs a date and time into 32 bits. The high half holds the years since 1980 in 7 bits, the
// month in 4 bits and the day in 5 bits. The low half holds the hour in 5 bits, the minute in 6
// bits and the seconds halved in 5 bits.
quint32 packedFileDateTime(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    const quint32 date = (quint32(d.year() - 1980) << 9) | (quint32(d.month()) << 5) | quint32(d.day());
    // Seconds are halved, so 10:30:14 and 10:30:15 both give (10<<11)|(30<<5)|7 = 21447. Two
    // backups that close together share one file name.
    const quint32 time = (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5) | quint32(t.second() / 2);
    return (date << 16) | time;
}

QString backupFilePath(const QString& programFolder, const QDateTime& now)
{
    // The file name is the packed value in decimal, placed under data/ with the extension ".sql".
    return programFolder + QStringLiteral("data/") + QString::number(packedFileDateTime(now)) + QStringLiteral(".sql");
}

BackupResult backupDatabase(const DbConfig& config, const QString& path, const BackupProgress& progress)
{
    BackupResult result;
    BackupFile file(path);
    // When the ".part" file cannot be created, the result carries the reason and ok stays false.
    if (!file.open(&result.errorText))
        return result;
    try {
        Database db(config);
        db.open();
        Database::LongJob longJob(db);
        // The isolation level is set on the session before the transaction begins, so every table
        // is read from the same snapshot.
        db.exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
        // The guard keeps a lost connection from being taken up again
        // outside the snapshot; the snapshot itself starts here.
        Transaction transaction(db);
        db.exec(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT"));

        QStringList tables;
        QSqlQuery list = db.exec(QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
        while (list.next())
            tables << list.value(0).toString();
        // Sorting fixes the order of the tables in the file and in the progress display.
        tables.sort();

        QByteArray head;
        head.append("-- Vardolin: backup of the database ").append(quotedName(config.database).toUtf8());
        head.append(" made ").append(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")).toUtf8());
        // NO_AUTO_VALUE_ON_ZERO keeps a stored zero in an auto-increment column when the dump is
        // loaded. With foreign-key and unique checks off, tables can be loaded in name order
        // whatever their references. The trailer restores the saved settings.
        head.append("\nSET NAMES utf8mb4;\nSET @OLD_SQL_MODE = @@SQL_MODE, SQL_MODE = 'NO_AUTO_VALUE_ON_ZERO';\n"
                    "SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0;\n"
                    "SET @OLD_UNIQUE_CHECKS = @@UNIQUE_CHECKS, UNIQUE_CHECKS = 0;\n");
        if (!file.write(head, &result.errorText))
            return result;
        for (int i = 0; i < tables.size(); ++i) {
            if (progress)
                progress(i, int(tables.size()), tables[i]);
            // On any failure the result is returned with its errorText, and the BackupFile
            // destructor removes the ".part" file.
            if (!dumpTable(db, tables[i], file, result, &result.errorText))
                return result;
            ++result.tables;
        }
        // The snapshot transaction has only read, so committing it just ends it before the trailer
        // is written.
        transaction.commit();
        if (!file.write("\nSET SQL_MODE = @OLD_SQL_MODE;\nSET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS;\n"
                        "SET UNIQUE_CHECKS = @OLD_UNIQUE_CHECKS;\n",
                        &result.errorText))
            return result;
        if (progress)
            progress(int(tables.size()), int(tables.size()), QString());
    } catch (const DbError& error) {
        result.errorText = QStringLiteral("Backup mislykkedes: ") + error.userMessage();
        return result;
    }
    // The file is renamed only after the database connection has gone out of scope and every write
    // has succeeded.
    if (!file.finish(&result.errorText))
        return result;
    result.ok = true;
    return result;
}

BackupDialog::BackupDialog(const DbConfig& config, QString programFolder, Prompter& prompter, QWidget* parent)
    : QDialog(parent), config_(config), programFolder_(std::move(programFolder)), prompter_(prompter)
    , clock_([] { return QDateTime::currentDateTime(); })
{
    setWindowTitle(dialogCaption);
    setObjectName(QStringLiteral("BackupDialog"));
    button_ = new QPushButton(QStringLiteral("BackUp"), this);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setAccessibleName(QStringLiteral("Fremdrift"));
    status_ = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    resize(360, 130);
    connect(button_, &QPushButton::clicked, this, &BackupDialog::runBackup);
}

void BackupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown, the bar and the status text from the previous run are
    // cleared.
    progress_->setValue(0);
    status_->clear();
}

void BackupDialog::runBackup()
{
    progress_->setValue(0);
    // The backup runs synchronously, so the bar is repainted at once to show zero before the work
    // starts.
    progress_->repaint();
    button_->setEnabled(false);
    lastFile_ = backupFilePath(programFolder_, clock_());
    // Creates data/ when it is missing. If that fails, the failure shows up as the open error of
    // the backup file.
    QDir().mkpath(QFileInfo(lastFile_).absolutePath());
    const BackupResult result = backupDatabase(config_, lastFile_, [this](int done, int total, const QString& table) {
        // The value is the share of tables begun: 3 of 12 gives 25, and a database with no tables
        // shows 100.
        progress_->setValue(total > 0 ? done * 100 / total : 100);
        status_->setText(table);
        // Letting events through without user input keeps the dialog repainting, while no click or
        // key can reach the window during the backup.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    button_->setEnabled(true);
    status_->clear();
    if (!result.ok) {
        // A failure is shown with the reason collected in the result, and the bar is left where it
        // stopped.
        prompter_.error(dialogCaption, result.errorText);
        return;
    }
    progress_->setValue(100);
    prompter_.information(dialogCaption, QStringLiteral("Backup er færdig"));
}

} // namespace vardolin
