#pragma once

#include "documents/ReportLayout.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vardolin {

class Database;

// The small printouts: the stock value per item group, the package sheet,
// an employee's time sheet and the print of a list as shown on screen.

// ---- Stock value per item group ("Udskriv lagerliste med totaler") ----

struct StockValueGroup {
    qint64 id = 0;
    QString nr;
    QString navn;
};
// Every item group, by group number as a number.
QList<StockValueGroup> loadStockValueGroups(Database& db);

struct StockValueLine {
    QString vnr;
    QString vnavn;
    QString antal;
    QString indpris;
    QString value;    // antal × indpris, two decimals; "0,00" when it cannot be computed
    double amount = 0; // what the line adds to the group total
};

struct StockValueReport {
    QString groupNr;
    QString groupName;
    QList<StockValueLine> lines;
    double total = 0;
};

// A line's value: stock × purchase price. A blank price is 0; a price that
// is no number shows "0,00" and adds nothing.
StockValueLine stockValueLine(const QString& vnr, const QString& vnavn, const QString& antal, const QString& indpris);

// The items of the group with the row id `groupId`; nothing when the group is gone.
std::optional<StockValueReport> loadStockValue(Database& db, qint64 groupId);

// One report per group: the items with their values, the group's name in
// the header and, at the foot of every page, the total reached so far.
LaidOutDocument layoutStockValue(const StockValueReport& report, const QDate& today);

// Where "Print" sends the reports: "Udskriv til Fil" wins over "Udskriv til Skærm".
enum class StockValueOutput { Screen, Printer, File };
StockValueOutput stockValueOutput(bool toScreen, bool toFile);

// The report as a file: a heading line, one line per item and the total,
// ";"-separated, amounts with a decimal comma.
QStringList stockValueFileLines(const StockValueReport& report);
// The file name of a group's report in data/log: "lagerliste_" + number + ".csv".
QString stockValueFileName(const StockValueReport& report);

// ---- The package sheet ("Print varepakke") ----

struct PackageSheetLine {
    QString nr;
    QString navn;
    QString pris;
    QString antal;
    QString total;
};

// The package editor's fields as they stand and the members it shows.
struct PackageSheet {
    QString nr;
    QString navn;
    QString finans;
    QString moms;
    QString erstat;
    std::array<QString, 5> prices;
    QString group; // the name in "Vises i Gruppe"
    QString text;
    QList<PackageSheetLine> lines;
};

LaidOutDocument layoutPackageSheet(const PackageSheet& sheet, const QDate& today);

// ---- An employee's time sheet ----

struct TimeSheetRow {
    QDate dato;
    double timer = 0;
    QString tekst;
};

// The `Timer` rows of one employee number in the month of `month`, by date.
QList<TimeSheetRow> loadTimeSheet(Database& db, const QString& employeeNumber, const QDate& month);

struct TimeSheet {
    QString company;
    QString employeeNumber;
    QString employeeName;
    QDate month;
    QList<TimeSheetRow> rows;
};

LaidOutDocument layoutTimeSheet(const TimeSheet& sheet, const QDate& today);

// ---- A list as shown on screen (the return list) ----

// "ReturListe for : " + from + " - " + to, the dates dd-MM-yyyy.
QString returnListTitle(const QDate& from, const QDate& to);

// The rows of a list as it stands on screen, under its column captions:
// A4 landscape, margins of 12.7 mm, the columns sized to the page's width
// in proportion to `widths` (all equal when empty).
struct GridPrint {
    QString title;
    QStringList headers;
    QList<int> widths;
    QList<QStringList> rows;
};

LaidOutDocument layoutGridPrint(const GridPrint& grid, const QDate& today);

} // namespace vardolin
