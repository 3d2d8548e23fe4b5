#pragma once

#include "documents/RentalStatistics.h"
#include "documents/ReportLayout.h"
#include "shell/ScreenStack.h"

#include <QDate>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vardolin {

class Database;
class Prompter;
struct AppState;

// "Export Faktura": the invoice export of a range of invoice dates into a folder.
class InvoiceExportScreen final : public ScreenPanel {
    Q_OBJECT
public:
    InvoiceExportScreen(Database& db, Prompter& prompter, QWidget* parent = nullptr);

    // Both dates today; the folder as the program starts it (data/log).
    void prepare(const QDate& today, const QString& folder);
    void setRange(const QDate& from, const QDate& to);
    void setFolder(const QString& folder);
    // "Export".
    void exportInvoices();

private:
    Database& db_;
    Prompter& prompter_;
    QDateEdit* from_;
    QDateEdit* to_;
    QLineEdit* folder_;
};

// "Udlejning i en given periode": what was rented out in a period, per item,
// for one item, the items of a group or every item; and its export.
class RentalsInPeriodScreen final : public ScreenPanel {
    Q_OBJECT
public:
    RentalsInPeriodScreen(Database& db, Prompter& prompter, QWidget* parent = nullptr);

    // Fills the group chooser (the item chooser stays empty until a group is chosen).
    void prepare(const QString& folder);
    void setRange(const QDate& from, const QDate& to);
    void setFolder(const QString& folder);
    // Chooses by number; false when the chooser has no such entry.
    bool chooseGroup(const QString& groupNumber);
    bool chooseItem(const QString& itemNumber);
    void clearItem();
    void clearGroup();
    // "Beregn".
    void compute();
    // "Export".
    void exportRows();

    const QList<StatisticsRow>& rows() const;

private:
    void fillItems();

    Database& db_;
    Prompter& prompter_;
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* group_;
    QComboBox* item_;
    QTableWidget* grid_;
    QLineEdit* folder_;
    QList<StatisticsRow> rows_;
};

// "faktura udskrift": every invoice of a range of invoice dates in one
// preview, each on its own pages.
class InvoicePrintoutScreen final : public ScreenPanel {
    Q_OBJECT
public:
    using Preview = std::function<void(const LaidOutDocument&, const QString& title)>;

    InvoicePrintoutScreen(Database& db, Prompter& prompter, QWidget* parent = nullptr);

    void prepare(const QDate& today);
    void setRange(const QDate& from, const QDate& to);
    // Where the pages go; the print preview window unless told.
    void setPreview(Preview preview) { preview_ = std::move(preview); }
    // "Beregn".
    void print();

private:
    Database& db_;
    Prompter& prompter_;
    QDateEdit* from_;
    QDateEdit* to_;
    Preview preview_;
};

// "Kontering": the bookkeeping files of a range of order dates, and the
// layout row of the configurable line.
class AccountingExportScreen final : public ScreenPanel {
    Q_OBJECT
public:
    AccountingExportScreen(Database& db, Prompter& prompter, QWidget* parent = nullptr);

    // Both dates today; the files go to `folder` (data/log).
    void prepare(const QDate& today, const QString& folder);
    void setRange(const QDate& from, const QDate& to);
    void setOverwrite(bool overwrite);
    // "Exporter nu.".
    void exportNow();
    // "Gem" (also a change of the separator).
    void saveLayout();
    // "Test".
    void testLine();

private:
    Database& db_;
    Prompter& prompter_;
    QString folder_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* overwrite_;
    QComboBox* dateFormat_;
    QComboBox* separator_;
};

} // namespace vardolin
