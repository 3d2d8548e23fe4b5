/*
 * Builds the four export screens: the invoice export, the rentals-in-period statistics with their
 * CSV export, the invoice period printout, and the accounting export with its layout settings.
 * Each constructor lays out date boxes, choosers and buttons and connects each button to one
 * action method, while prepare resets the range to today and supplies the folder before the screen
 * is used. The range-checked actions validate the dates first, then run their database work under
 * the waiting cursor through runAction, which reports its own failures, and only then write files
 * or show results. The helpers in the anonymous namespace hold the widget building and checks the
 * screens share.
 */
#include "documents/ExportScreens.h"

#include "documents/AccountingExport.h"
#include "documents/ExportFiles.h"
#include "documents/InvoiceExport.h"
#include "documents/InvoicePeriodPrint.h"
#include "documents/PagePreview.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace vardolin {

namespace {

// The longest folder path the folder boxes take.
constexpr int folderLength = 255;

// Shown as day-month-year with a calendar popup and starting on today's date; the prepare methods
// later set both boxes of a screen explicitly.
QDateEdit* dateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    edit->setCalendarPopup(true);
    edit->setDate(QDate::currentDate());
    return edit;
}

// The accessible name is the caption without surrounding blanks; callers such as the folder button
// replace it afterwards with a more telling name.
QPushButton* button(const QString& caption, QWidget* parent)
{
    auto* push = new QPushButton(caption, parent);
    push->setAccessibleName(caption.trimmed());
    return push;
}

// A folder box with a button that picks the folder.
QWidget* folderRow(QLineEdit*& edit, QWidget* parent)
{
    // `edit` is a reference to the caller's member pointer, so the screen's folder box is assigned
    // here and must not be used before this call.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // Zero margins so the row lines up with the form's other fields.
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    limitLength(edit, folderLength);
    edit->setMinimumWidth(360);
    auto* browse = button(QStringLiteral("..."), row);
    browse->setAccessibleName(QStringLiteral("Vælg mappe"));
    browse->setMaximumWidth(36);
    layout->addWidget(edit, 1);
    layout->addWidget(browse);
    // The row is the connection's context, so the connection goes away with the row; the dialog
    // opens on whatever folder is currently typed.
    QObject::connect(browse, &QPushButton::clicked, row, [edit, row] {
        const QString chosen = QFileDialog::getExistingDirectory(row, QStringLiteral("Gem i mappen.."), edit->text());
        // A cancelled dialog returns an empty string, which leaves the typed folder as it was.
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    return row;
}

// Hours of waiting show the waiting cursor.
class WaitCursor {
public:
    // The cursor is set on construction and restored on destruction, so it comes back however the
    // enclosing scope is left, including an early return or an exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The period's two date boxes as rows of the form, labelled with these texts.
void addDateRows(QFormLayout* form, QWidget* parent, QDateEdit*& from, const QString& fromText, QDateEdit*& to,
                 const QString& toText)
{
    // Both pointers are out-parameters: the screen's from_ and to_ members are assigned here, so
    // every constructor calls this before anything touches its dates.
    from = dateEdit(parent);
    to = dateEdit(parent);
    form->addRow(labelFor(fromText, from), from);
    form->addRow(labelFor(toText, to), to);
}

// One database action under the waiting cursor; false when it failed (its
// message has been shown).
bool runWaiting(Prompter& prompter, const std::function<void()>& action)
{
    // `wait` stays alive for the whole of runAction and is released when it returns, whatever the
    // outcome.
    WaitCursor wait;
    return runAction(prompter, action);
}

// A folder files can be written to; otherwise says why not.
bool folderIsUsable(Prompter& prompter, const QString& caption, const QString& folder)
{
    // The optional is true only when a problem text came back; an existing folder yields nothing
    // and passes.
    if (const std::optional<QString> problem = exportFolderProblem(folder)) {
        prompter.warning(caption, *problem);
        return false;
    }
    return true;
}

bool rangeIsValid(Prompter& prompter, const QString& caption, const QDate& from, const QDate& to)
{
    // Equal dates pass, giving a one-day range; from 5 March to 4 March warns and returns false.
    if (from <= to)
        return true;
    prompter.warning(caption, QStringLiteral("Fra dato skal ligge før eller på til dato."));
    return false;
}

} // namespace

// ---------------------------------------------------------------------------

InvoiceExportScreen::InvoiceExportScreen(Database& db, Prompter& prompter, QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("Export Faktura")), parent)
    , db_(db)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("InvoiceExportScreen"));
    auto* form = new QFormLayout;
    // Keeps the date boxes and folder row at their natural width instead of stretching across the
    // panel.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    addDateRows(form, body(), from_, QStringLiteral("Fra dato"), to_, QStringLiteral("Til dato"));
    QWidget* folderBox = folderRow(folder_, body());
    form->addRow(labelFor(QStringLiteral("Gem i mappen.."), folder_), folderBox);
    auto* run = button(QStringLiteral("Export"), body());
    connect(run, &QPushButton::clicked, this, &InvoiceExportScreen::exportInvoices);
    auto* layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(run, 0, Qt::AlignLeft);
    layout->addStretch(1);
}

// The range is reset on every call, but the folder only fills an empty box, so a folder the user
// typed survives reopening the screen.
void InvoiceExportScreen::prepare(const QDate& today, const QString& folder)
{
    setRange(today, today);
    if (folder_->text().isEmpty())
        setFolder(folder);
}

void InvoiceExportScreen::setRange(const QDate& from, const QDate& to)
{
    from_->setDate(from);
    to_->setDate(to);
}

void InvoiceExportScreen::setFolder(const QString& folder)
{
    folder_->setText(folder);
}

// Range, folder, read, write in that order: if reading the invoices fails nothing is written, and
// the success message appears only after writing succeeded.
void InvoiceExportScreen::exportInvoices()
{
    const QString caption = QStringLiteral("Export Faktura");
    if (!rangeIsValid(prompter_, caption, from_->date(), to_->date()))
        return;
    const QString folder = folder_->text();
    if (!folderIsUsable(prompter_, caption, folder))
        return;
    InvoiceExportFiles files;
    // `files` is assigned inside the lambda through the by-reference capture; it is only used when
    // runWaiting reports success.
    if (!runWaiting(prompter_, [&] { files = readInvoiceExport(db_, from_->date(), to_->date()); }))
        return;
    QString error;
    // On failure writeInvoiceExport fills `error`, which becomes the shown message.
    if (!writeInvoiceExport(folder, files, &error)) {
        prompter_.error(caption, error);
        return;
    }
    prompter_.information(caption, QStringLiteral("Export færdig"));
}

// ---------------------------------------------------------------------------

RentalsInPeriodScreen::RentalsInPeriodScreen(Database& db, Prompter& prompter, QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("Udlejning i en given periode")), parent)
    , db_(db)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("RentalsInPeriodScreen"));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    addDateRows(form, body(), from_, QStringLiteral("Vis fra dato"), to_, QStringLiteral("Til dato "));

    // Each entry's data is the group number and its text is the number, two spaces, then the name;
    // chooseGroup and compute go by the data.
    group_ = new QComboBox(body());
    group_->setMinimumWidth(260);
    auto* clearGroupButton = button(QStringLiteral("Slet"), body());
    clearGroupButton->setAccessibleName(QStringLiteral("Slet varegruppe"));
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(group_, 1);
    groupRow->addWidget(clearGroupButton);
    form->addRow(labelFor(QStringLiteral("Varegruppe"), group_), groupRow);

    item_ = new QComboBox(body());
    item_->setMinimumWidth(260);
    auto* clearItemButton = button(QStringLiteral("Slet"), body());
    clearItemButton->setAccessibleName(QStringLiteral("Slet varenavn"));
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(item_, 1);
    itemRow->addWidget(clearItemButton);
    form->addRow(labelFor(QStringLiteral("Varenavn"), item_), itemRow);

    auto* computeButton = button(QStringLiteral("Beregn"), body());

    // Five columns: from date, to date, item number, quantity and total; compute fills them in
    // that order.
    grid_ = new QTableWidget(0, 5, body());
    grid_->setAccessibleName(QStringLiteral("Udlejning"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Fra dato"), QStringLiteral("Til dato"), QStringLiteral("Varenr"),
                                      QStringLiteral("Antal"), QStringLiteral("Total")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* exportForm = new QFormLayout;
    exportForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    QWidget* folderBox = folderRow(folder_, body());
    exportForm->addRow(labelFor(QStringLiteral("Gem i mappen.."), folder_), folderBox);
    auto* exportButton = button(QStringLiteral("Export"), body());

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(computeButton, 0, Qt::AlignLeft);
    left->addSpacing(16);
    left->addLayout(exportForm);
    left->addWidget(exportButton, 0, Qt::AlignLeft);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(body());
    layout->addLayout(left);
    layout->addWidget(grid_, 1);

    // activated fires only on a user's choice, not on setCurrentIndex, which is why chooseGroup
    // calls fillItems itself.
    connect(group_, &QComboBox::activated, this, [this] { fillItems(); });
    connect(clearGroupButton, &QPushButton::clicked, this, &RentalsInPeriodScreen::clearGroup);
    connect(clearItemButton, &QPushButton::clicked, this, &RentalsInPeriodScreen::clearItem);
    connect(computeButton, &QPushButton::clicked, this, &RentalsInPeriodScreen::compute);
    connect(exportButton, &QPushButton::clicked, this, &RentalsInPeriodScreen::exportRows);
}

void RentalsInPeriodScreen::prepare(const QString& folder)
{
    // Fills an empty folder box only, as the invoice screen does.
    if (folder_->text().isEmpty())
        setFolder(folder);
    // Both choosers are emptied and the group list reloaded from the database on every call,
    // ordered by group number.
    group_->clear();
    item_->clear();
    runAction(prompter_, [this] {
        QSqlQuery query = db_.exec(QStringLiteral("SELECT nr, navn FROM gruppe ORDER BY nr"));
        while (query.next()) {
            const QString nr = query.value(QStringLiteral("nr")).toString();
            group_->addItem(nr + QStringLiteral("  ") + query.value(QStringLiteral("navn")).toString(), nr);
        }
    });
    // Adding the first entry makes it current, so the index is reset to -1 to leave no group
    // chosen.
    group_->setCurrentIndex(-1);
}

void RentalsInPeriodScreen::fillItems()
{
    item_->clear();
    // With no group chosen the data is invalid and the method returns with the item list already
    // emptied.
    const QString group = group_->currentData().toString();
    if (group_->currentIndex() < 0)
        return;
    runAction(prompter_, [&] {
        // Items are ordered by plasnr then vnr when setup's useplasnr, trimmed, is exactly "1",
        // otherwise by vnr alone.
        const bool byShelf = db_.scalar(QStringLiteral("SELECT useplasnr FROM setup LIMIT 1")).toString().trimmed()
                             == QLatin1String("1");
        // Only one of two fixed orderings goes into %1; the group number itself is passed as a
        // bound parameter.
        QSqlQuery query = db_.exec(QStringLiteral("SELECT vnr, vnavn FROM vare WHERE gruppe = ? ORDER BY %1")
                                       .arg(byShelf ? QStringLiteral("plasnr, vnr") : QStringLiteral("vnr")),
                                   {group});
        while (query.next()) {
            const QString vnr = query.value(QStringLiteral("vnr")).toString();
            item_->addItem(vnr + QStringLiteral("  ") + query.value(QStringLiteral("vnavn")).toString(), vnr);
        }
    });
    // As with groups, no item is chosen until the user or chooseItem picks one.
    item_->setCurrentIndex(-1);
}

void RentalsInPeriodScreen::setRange(const QDate& from, const QDate& to)
{
    from_->setDate(from);
    to_->setDate(to);
}

void RentalsInPeriodScreen::setFolder(const QString& folder)
{
    folder_->setText(folder);
}

bool RentalsInPeriodScreen::chooseGroup(const QString& groupNumber)
{
    // findData matches the stored number, not the shown text, so "3" finds the entry "3  Telte"
    // only through its data.
    const int index = group_->findData(groupNumber);
    if (index < 0)
        return false;
    group_->setCurrentIndex(index);
    // Reloads the items because setting the index in code does not emit activated.
    fillItems();
    return true;
}

bool RentalsInPeriodScreen::chooseItem(const QString& itemNumber)
{
    const int index = item_->findData(itemNumber);
    if (index < 0)
        return false;
    item_->setCurrentIndex(index);
    return true;
}

void RentalsInPeriodScreen::clearItem()
{
    // The group stays chosen, so the next compute covers the whole group.
    item_->setCurrentIndex(-1);
}

void RentalsInPeriodScreen::clearGroup()
{
    group_->setCurrentIndex(-1);
    // The items belong to the old group, so the item list is emptied too.
    item_->clear();
}

void RentalsInPeriodScreen::compute()
{
    const QString caption = QStringLiteral("Udlejning i en given periode");
    if (!rangeIsValid(prompter_, caption, from_->date(), to_->date()))
        return;
    // An item wins over a group; with neither chosen the choice stays empty and covers every item.
    // Group 3 with item 301 chosen sends only itemNumber "301".
    StatisticsChoice choice;
    if (item_->currentIndex() >= 0)
        choice.itemNumber = item_->currentData().toString();
    else if (group_->currentIndex() >= 0)
        choice.groupNumber = group_->currentData().toString();
    RentalStatistics statistics;
    if (!runWaiting(prompter_, [&] { statistics = computeRentalStatistics(db_, from_->date(), to_->date(), choice); }))
        return;
    // Kept so exportRows writes what the table shows, without computing again.
    rows_ = statistics.rows;
    // Dropping to zero rows first removes the old cells before the table is sized for the new
    // rows.
    grid_->setRowCount(0);
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const StatisticsRow& row = rows_[r];
        const QStringList cells{formatDate(row.from), formatDate(row.to), row.item, formatQuantity(row.quantity),
                                formatTwoDecimals(row.total)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            // Columns 3 and 4, quantity and total, are right-aligned as numbers.
            if (c >= 3)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(r, c, cell);
        }
    }
    // The warning comes after the table is filled, so the rows, with the unreadable lines counted
    // as 0, stay visible.
    if (statistics.unreadableLines > 0) {
        prompter_.warning(caption, QStringLiteral("%1 ordrelinjer har et antal eller en pris, der ikke kan læses som "
                                                  "et tal; deres beløb er talt som 0.")
                                       .arg(statistics.unreadableLines));
    }
}

const QList<StatisticsRow>& RentalsInPeriodScreen::rows() const
{
    return rows_;
}

// Writes rows_ from the last compute; the dates are not checked here and nothing is computed, so
// before any compute the rows are empty.
void RentalsInPeriodScreen::exportRows()
{
    const QString caption = QStringLiteral("Udlejning i en given periode");
    const QString folder = folder_->text();
    if (!folderIsUsable(prompter_, caption, folder))
        return;
    const QString path = fileInFolder(folder, QString::fromLatin1(statisticsFileName));
    // An existing file is replaced only when the user answers yes; a no cancels without writing.
    if (QFileInfo::exists(path)
        && !prompter_.askYesNo(caption, QStringLiteral("Filen %1 findes allerede. Vil du erstatte den?").arg(path)))
        return;
    QString error;
    // Only a failure is reported; a successful write shows no message.
    if (!writeExportLines(path, statisticsCsvLines(rows_), &error))
        prompter_.error(caption, QStringLiteral("Kan ikke skrive %1: %2").arg(path, error));
}

// ---------------------------------------------------------------------------

InvoicePrintoutScreen::InvoicePrintoutScreen(Database& db, Prompter& prompter, QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("faktura udskrift")), parent)
    , db_(db)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("InvoicePrintoutScreen"));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    addDateRows(form, body(), from_, QStringLiteral("Fra dato"), to_, QStringLiteral("Til dato"));
    auto* run = button(QStringLiteral("Beregn"), body());
    connect(run, &QPushButton::clicked, this, &InvoicePrintoutScreen::print);
    auto* layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(run, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // The default preview opens the print preview with the screen's window as parent; setPreview
    // replaces it.
    preview_ = [this](const LaidOutDocument& document, const QString& title) {
        previewDocument(document, title, prompter_, window());
    };
}

void InvoicePrintoutScreen::prepare(const QDate& today)
{
    setRange(today, today);
}

void InvoicePrintoutScreen::setRange(const QDate& from, const QDate& to)
{
    from_->setDate(from);
    to_->setDate(to);
}

void InvoicePrintoutScreen::print()
{
    const QString caption = QStringLiteral("faktura udskrift");
    if (!rangeIsValid(prompter_, caption, from_->date(), to_->date()))
        return;
    InvoicePeriodPrint printout;
    if (!runWaiting(prompter_, [&] { printout = layoutInvoicePeriod(db_, from_->date(), to_->date()); }))
        return;
    // With no invoices in the range nothing is previewed, only a message.
    if (printout.invoices == 0) {
        prompter_.information(caption, QStringLiteral("Der er ingen fakturaer i perioden."));
        return;
    }
    preview_(printout.document, QStringLiteral("Fakturaer %1 - %2").arg(formatDate(from_->date()),
                                                                           formatDate(to_->date())));
    // Shown after preview_ returns.
    prompter_.information(caption, QStringLiteral("Export færdig"));
}

// ---------------------------------------------------------------------------

AccountingExportScreen::AccountingExportScreen(Database& db, Prompter& prompter, QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("Kontering")), parent)
    , db_(db)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("AccountingExportScreen"));
    auto* exporter = new QGroupBox(QStringLiteral("Exporter"), body());
    auto* form = new QFormLayout(exporter);
    addDateRows(form, exporter, from_, QStringLiteral("Fra dato"), to_, QStringLiteral("Til dato"));
    auto* run = button(QStringLiteral("Exporter nu."), exporter);
    form->addRow(run);

    auto* settings = new QGroupBox(QStringLiteral("Opsætning"), body());
    auto* settingsForm = new QFormLayout(settings);
    overwrite_ = new QCheckBox(QStringLiteral("Overskriv fil"), settings);
    overwrite_->setAccessibleName(QStringLiteral("Overskriv fil"));
    settingsForm->addRow(overwrite_);
    dateFormat_ = new QComboBox(settings);
    dateFormat_->addItems(exportLayoutDateFormats());
    settingsForm->addRow(labelFor(QStringLiteral("DatoFormat "), dateFormat_), dateFormat_);
    separator_ = new QComboBox(settings);
    separator_->addItems(exportLayoutSeparators());
    settingsForm->addRow(labelFor(QStringLiteral("Seperationstegn"), separator_), separator_);
    auto* save = button(QStringLiteral("Gem"), settings);
    auto* test = button(QStringLiteral("Test"), settings);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(test);
    buttons->addStretch(1);
    settingsForm->addRow(buttons);

    auto* layout = new QHBoxLayout(body());
    layout->addWidget(exporter, 0, Qt::AlignTop);
    layout->addWidget(settings, 0, Qt::AlignTop);
    layout->addStretch(1);

    connect(run, &QPushButton::clicked, this, &AccountingExportScreen::exportNow);
    connect(save, &QPushButton::clicked, this, &AccountingExportScreen::saveLayout);
    connect(test, &QPushButton::clicked, this, &AccountingExportScreen::testLine);
    // A change of separator saves at once, and saveLayout stores both choosers, so the shown date
    // format is saved with it; a date format change alone waits for "Gem".
    connect(separator_, &QComboBox::activated, this, &AccountingExportScreen::saveLayout);
}

void AccountingExportScreen::prepare(const QDate& today, const QString& folder)
{
    setRange(today, today);
    // The folder is kept as plain text, with no box on this screen to change it.
    folder_ = folder;
    runAction(prompter_, [this] {
        const ExportLayout layout = readExportLayout(db_);
        // The blockers keep both choosers silent while the saved values are set, and release them
        // when the lambda ends.
        const QSignalBlocker quietFormat(dateFormat_);
        const QSignalBlocker quietSeparator(separator_);
        // indexOf gives -1 when the saved value is not among the choices, and std::max turns that
        // into 0, the first choice.
        dateFormat_->setCurrentIndex(std::max(0, static_cast<int>(exportLayoutDateFormats().indexOf(layout.dateFormat))));
        separator_->setCurrentIndex(std::max(0, static_cast<int>(exportLayoutSeparators().indexOf(layout.separator))));
    });
}

void AccountingExportScreen::setRange(const QDate& from, const QDate& to)
{
    from_->setDate(from);
    to_->setDate(to);
}

void AccountingExportScreen::setOverwrite(bool overwrite)
{
    overwrite_->setChecked(overwrite);
}

void AccountingExportScreen::exportNow()
{
    const QString caption = QStringLiteral("Kontering");
    if (!rangeIsValid(prompter_, caption, from_->date(), to_->date()))
        return;
    // The log folder is the program's own: made when it is missing.
    QDir().mkpath(folder_);
    AccountingExportResult result;
    const bool done = runWaiting(prompter_, [&] {
        result = runAccountingExport(db_, {.folder = folder_, .from = from_->date(), .to = to_->date(),
                                           .overwrite = overwrite_->isChecked(), .today = QDate::currentDate()});
    });
    // When runWaiting failed its message is already shown, so the error text is shown only for an
    // export that ran but wrote nothing; success shows no message.
    if (done && !result.written)
        prompter_.error(caption, result.errorText);
}

void AccountingExportScreen::saveLayout()
{
    // Stores the texts currently shown in both choosers, not their indexes.
    runAction(prompter_, [this] { saveExportLayout(db_, separator_->currentText(), dateFormat_->currentText()); });
}

void AccountingExportScreen::testLine()
{
    // The test line uses the layout saved in the database, not the choosers, so unsaved choices
    // take effect only after "Gem" or a separator change.
    ExportLayout layout;
    if (!runAction(prompter_, [&] { layout = readExportLayout(db_); }))
        return;
    QDir().mkpath(folder_);
    QString error;
    if (!appendExportLayoutTestLine(folder_, layout, &error))
        prompter_.error(QStringLiteral("Kontering"), error);
}

} // namespace vardolin
