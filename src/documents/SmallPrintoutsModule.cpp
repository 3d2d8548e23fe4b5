/*
 * Connects the small printouts to the application's dialogs, screens and commands.
 * StockValueDialog lists every item group with a tick box. On Print, it loads each ticked group's
 * report and either writes it as a CSV file under its log folder or produces it on screen or
 * printer through DocumentOutput. gridAsShown captures a QTableWidget in its displayed order for
 * layoutGridPrint. SmallPrintoutsModule creates the dialogs and the printouts screen, registers
 * the commands, and turns package sheets, grids and the shown employee's month into
 * ProducedDocuments; without a shownEmployee_ callback the time sheet only asks for an employee.
 */
#include "documents/SmallPrintoutsModule.h"

#include "documents/PrintOrder.h"
#include "documents/TemplateDownload.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/ScreenStack.h"
#include "shell/Screens.h"
#include "shell/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString stockValueCaption = QStringLiteral("Udskriv lagerliste med totaler");

} // namespace

StockValueDialog::StockValueDialog(Database& db, Prompter& prompter, DocumentOutput& output, QString logFolder,
                                   QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , prompter_(prompter)
    , output_(output)
    , logFolder_(std::move(logFolder))
{
    setWindowTitle(stockValueCaption);
    setObjectName(QStringLiteral("StockValueDialog"));
    // Non-modal, and print() does not close it, so several prints can be made in one opening.
    setModal(false);
    resize(520, 460);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(4);
    // Column 0 holds only a blank text beside its tick box; the group number and name follow, and
    // the fourth column stays empty.
    list_->setHeaderLabels({QStringLiteral(" "), QStringLiteral("Gruppe Nr"), QStringLiteral("Gruppe Navn"), QString()});
    list_->setRootIsDecorated(false);
    list_->setAccessibleName(QStringLiteral("Grupper"));
    list_->header()->resizeSection(0, 40);
    list_->header()->resizeSection(1, 90);
    list_->header()->resizeSection(2, 260);
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    auto* all = new QPushButton(QStringLiteral("Afmark Alle"), this);
    auto* none = new QPushButton(QStringLiteral("Fjern Afmarkning"), this);
    toScreen_ = new QCheckBox(QStringLiteral("Udskriv til Skærm"), this);
    toFile_ = new QCheckBox(QStringLiteral("Udskriv til Fil"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(toScreen_);
    boxes->addWidget(toFile_);
    boxes->addStretch(1);
    layout->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
}

void StockValueDialog::open()
{
    QList<StockValueGroup> groups;
    // Groups are reloaded on every open and every row starts ticked, so groups added since the
    // last open appear.
    runAction(prompter_, [&] { groups = loadStockValueGroups(db_); });
    list_->clear();
    for (const StockValueGroup& group : groups) {
        auto* line = new QTreeWidgetItem(list_, {QStringLiteral(" "), group.nr, group.navn, QString()});
        // The group's row ID is kept in Qt::UserRole so print() loads the report by ID, not by the
        // shown text.
        line->setData(0, Qt::UserRole, group.id);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(0, Qt::Checked);
    }
    show();
    raise();
}

void StockValueDialog::tickAll(bool ticked)
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void StockValueDialog::print()
{
    // Read once, so all groups in one print go to the same output.
    const StockValueOutput output = stockValueOutput(toScreen_->isChecked(), toFile_->isChecked());
    QStringList written;
    // Rows are handled top to bottom, which is loadStockValueGroups' numeric order.
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* line = list_->topLevelItem(i);
        if (line->checkState(0) != Qt::Checked)
            continue;
        // Selects the row being processed so the list marks the group in progress.
        list_->setCurrentItem(line);
        std::optional<StockValueReport> report;
        // A failed load stops the whole print and skips the remaining groups; a group deleted
        // since the list was filled only skips itself.
        if (!runAction(prompter_, [&] { report = loadStockValue(db_, line->data(0, Qt::UserRole).toLongLong()); }))
            return;
        if (!report)
            continue;
        QString error;
        if (output == StockValueOutput::File) {
            QDir().mkpath(logFolder_);
            // logFolder_ is used as a plain prefix, so it has to end with a separator; the module
            // passes a folder ending in "data/log/".
            const QString path = logFolder_ + stockValueFileName(*report);
            // A write error ends the run; files already written are then not listed, since the
            // summary comes after the loop.
            if (!writeExportLines(path, stockValueFileLines(*report), &error)) {
                prompter_.error(stockValueCaption, QStringLiteral("Kan ikke skrive %1: %2").arg(path, error));
                return;
            }
            written << path;
            continue;
        }
        ProducedDocument document;
        document.device = output == StockValueOutput::Screen ? OutputDevice::Screen : OutputDevice::Printer;
        document.title = report->groupName;
        document.documentName = QStringLiteral("Lagerliste ") + report->groupName;
        // Uses QDate::currentDate here, not the module's today_ hook.
        document.pages = layoutStockValue(*report, QDate::currentDate());
        if (!output_.produce(document, &error)) {
            prompter_.error(stockValueCaption, error);
            return;
        }
    }
    // Only file output collects paths, so screen and printer runs end without a message.
    if (!written.isEmpty())
        prompter_.information(stockValueCaption, QStringLiteral("Gemt i:\n") + written.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------

GridPrint gridAsShown(const QTableWidget& grid, const QString& title)
{
    GridPrint print;
    print.title = title;
    QList<int> columns;
    const QHeaderView* header = grid.horizontalHeader();
    // Walks columns by visual position and maps each to its logical index, so moved columns print
    // where the user sees them and hidden ones are left out.
    for (int visual = 0; visual < grid.columnCount(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || grid.isColumnHidden(column))
            continue;
        columns << column;
        const QTableWidgetItem* caption = grid.horizontalHeaderItem(column);
        print.headers << (caption ? caption->text() : QString());
        // Widths are kept at 1 or more, so each column gets a share in layoutGridPrint.
        print.widths << std::max(1, grid.columnWidth(column));
    }
    const QHeaderView* rowsHeader = grid.verticalHeader();
    // Rows use the same visual-to-logical mapping, so a sorted or moved order prints as displayed;
    // cells follow the column order collected above, and a missing item prints empty.
    for (int visual = 0; visual < grid.rowCount(); ++visual) {
        const int row = rowsHeader->logicalIndex(visual);
        if (row < 0 || grid.isRowHidden(row))
            continue;
        QStringList texts;
        for (int column : columns) {
            const QTableWidgetItem* cell = grid.item(row, column);
            texts << (cell ? cell->text() : QString());
        }
        print.rows << texts;
    }
    return print;
}

// The log folder is the program folder plus "data/log/"; today_ gives the current date until
// setToday replaces it.
SmallPrintoutsModule::SmallPrintoutsModule(Database& db, AppState& state, Prompter& prompter, ScreenHost& host,
                                           CommandRegistry& commands, LocalSettings settings, DocumentOutput& output,
                                           QWidget* dialogParent)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , settings_(std::move(settings))
    , output_(output)
    , today_([] { return QDate::currentDate(); })
    , stockValue_(new StockValueDialog(db, prompter, output, state.programFolderPath + QStringLiteral("data/log/"),
                                       dialogParent))
    , accessCode_(new AccessCodeDialog(dialogParent))
    , printouts_(new ScreenPanel(ScreenPanel::centred(QStringLiteral("Udskrifter og Lister"))))
{
    printouts_->setObjectName(QStringLiteral("PrintoutsScreen"));
    auto* layout = new QVBoxLayout(printouts_->body());
    auto* stockList = new QPushButton(QStringLiteral("VareListe m. totaler"), printouts_->body());
    layout->addWidget(stockList, 0, Qt::AlignLeft);
    layout->addStretch(1);
    host.setScreenWidget(Screen::Printouts, printouts_);
    // The connection uses printouts_ as its context object, so it ends when the panel is
    // destroyed.
    QObject::connect(stockList, &QPushButton::clicked, printouts_, [this] { stockValue_->open(); });

    // The commands capture host by reference and this, so the registry must not run them after the
    // module or the host is gone.
    commands.set(Command::Printouts, [&host] { host.openScreen(Screen::Printouts); });
    commands.set(Command::PrintTimeSheet, [this] { printTimeSheet(); });
    commands.set(Command::DownloadTemplates, [this] { downloadTemplates(); });
}

SmallPrintoutsModule::~SmallPrintoutsModule()
{
    // The dialogs belong to their parent window, unless they have none.
    if (!stockValue_->parent())
        delete stockValue_;
    if (!accessCode_->parent())
        delete accessCode_;
}

// The package sheet always goes to the screen preview, titled with the package number; errors
// appear under "Vare Pakke".
void SmallPrintoutsModule::previewPackageSheet(const PackageSheet& sheet)
{
    ProducedDocument document;
    document.device = OutputDevice::Screen;
    document.title = QStringLiteral("Vare Pakke ") + sheet.nr;
    document.documentName = document.title;
    document.pages = layoutPackageSheet(sheet, today_());
    QString error;
    if (!output_.produce(document, &error))
        prompter_.error(QStringLiteral("Vare Pakke"), error);
}

void SmallPrintoutsModule::previewList(const GridPrint& grid)
{
    ProducedDocument document;
    document.device = OutputDevice::Screen;
    document.title = grid.title;
    document.documentName = grid.title;
    // layoutGridPrint sizes the columns; the grid's title serves as window title, document name
    // and error caption.
    document.pages = layoutGridPrint(grid, today_());
    QString error;
    if (!output_.produce(document, &error))
        prompter_.error(grid.title, error);
}

void SmallPrintoutsModule::printTimeSheet()
{
    // An unset callback is treated like no employee being shown.
    const std::optional<ShownEmployee> employee = shownEmployee_ ? shownEmployee_() : std::nullopt;
    if (!employee) {
        prompter_.information(QStringLiteral("Medarbejdere"), QStringLiteral("Du skal vælge en medarbejdre"));
        return;
    }
    TimeSheet sheet;
    sheet.company = state_.companyName;
    sheet.employeeNumber = employee->number;
    sheet.employeeName = employee->name;
    // Only the month of today_ matters; loadTimeSheet narrows it to that month's first day.
    sheet.month = today_();
    if (!runAction(prompter_, [&] { sheet.rows = loadTimeSheet(db_, employee->number, sheet.month); }))
        return;
    ProducedDocument document;
    // The time sheet goes straight to the printer, without a screen preview.
    document.device = OutputDevice::Printer;
    document.title = QStringLiteral("Timeseddel");
    document.documentName = QStringLiteral("Timeseddel ") + employee->number;
    document.pages = layoutTimeSheet(sheet, today_());
    QString error;
    if (!output_.produce(document, &error))
        prompter_.error(QStringLiteral("Timeseddel"), error);
}

void SmallPrintoutsModule::downloadTemplates()
{
    // Nothing is read or downloaded unless the access code dialog is accepted; its code is passed
    // on to the download.
    if (accessCode_->exec() != QDialog::Accepted)
        return;
    QString ftpServer;
    if (!runAction(prompter_, [&] {
            // Takes the ftpserver of the setup row with the lowest ID.
            ftpServer = db_.scalar(QStringLiteral("SELECT ftpserver FROM setup ORDER BY ID LIMIT 1")).toString();
        }))
        return;
    const TemplateDownloadAccount account = templateDownloadAccount(settings_.addresses, state_.companyName, ftpServer);
    // The download runs synchronously, so the wait cursor covers it and is restored before any
    // message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TemplateDownloadResult result
        = vardolin::downloadTemplates(account, accessCode_->code(), state_.programFolderPath + QStringLiteral("data/"));
    QApplication::restoreOverrideCursor();
    // Only a full fetch with no failed files counts as success; a partial result or any other
    // outcome shows the message as a warning.
    if (result.outcome == TemplateDownloadOutcome::Fetched && result.failed.isEmpty())
        prompter_.information(QStringLiteral("Hent Udskrifter"), result.message);
    else
        prompter_.warning(QStringLiteral("Hent Udskrifter"), result.message);
}

} // namespace vardolin
