#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vardolin {

class Database;

// What the order editor is doing. The package modes belong to the package
// editor, which borrows the add-item dialog.
enum class OrderEditMode {
    None,
    NewOrder,    // "ny"
    EditOrder,   // "ret"
    CopyOrder,   // "kopi"
    NewQuote,    // "nytilbud"
    EditQuote,   // "rettilbud"
    CopyQuote,   // "kopitilbud"
    NewCredit,   // "nykredit"
    EditCredit,  // "retkred"
    NewPackage,  // "nypakke"
    EditPackage, // "retpakke"
};

// Which list the order-list screen shows.
enum class OrderListKind {
    Orders,
    Quotes,
    CreditNotes,
    Invoices,     // "Dato Faktura Liste": the invoices of the last `fakmonth` months
    FullInvoices, // "Fuld Faktura Liste": every invoice
};

// The mode's text as the program has always stored and compared it ("ny",
// "ret", ...); "" for None.
QString orderEditModeText(OrderEditMode mode);
// The mode of a text; nothing for a text that names no mode.
std::optional<OrderEditMode> orderEditModeFromText(const QString& text);
// A saved document opened from a list: "ret", "rettilbud", "retkred".
bool isEditOfSavedDocument(OrderEditMode mode);
// The package editor's modes: "nypakke", "retpakke".
bool isPackageMode(OrderEditMode mode);

// The order-screen control that was left last: "Vare Info" shows the item
// of the pick list or of the order-line list, whichever was left last.
enum class OrderField {
    None,
    CustomerNumber, // the customer number
    UseDate,        // "Brugsdato"
    OrderDiscount,  // "R/T. "
    Covers,         // the cover count
    Occasion,       // "Anledning "
    PickList,       // the pick list's item grid
    LineList,       // the order-line list
};

// What the employee editor is doing; None whenever all screens are hidden.
enum class EmployeeEditMode {
    None,
    New,   // "ny": "Gem" adds an employee
    Edit,  // "ret": "Gem" changes the employee that was opened
};

// The program state shared by the screens: one object, made by the
// program's start (app/main.cpp) before the main window, which it outlives,
// and handed to the window and whoever else needs it by reference. The
// values are those the program starts with; the start-up fills in the rest.
struct AppState {
    // The program folder, ending with "/"; data/ lies below it.
    QString programFolderPath;
    // Keys this workstation's rows in the database.
    QString workstationId;
    // Inside a transaction on the connection given: whether this program
    // still holds workstationId, kept so until that transaction ends. Not
    // set: always.
    std::function<bool(Database& db)> holdsWorkstationId;
    // "Vardolin 2.19", with the first command-line argument when given.
    QString programTitle;
    // The main database's server and name, from the settings file.
    QString dbServer;
    QString dbName;
    // From section set of the settings file: 1 makes the order
    // confirmation's preview a one-pass report; this workstation's department.
    int confirmationPrintPasses = 1;
    QString workstationDepartment;
    // The company's name and the picture folder, from the settings row.
    QString companyName;
    QString pictureRoot;
    // Today's day index in the forecast.
    int forecastCurrentDay = 0;
    // The price list shown in the item browser: always 1.
    int priceListNo = 1;
    // The web shop is in use.
    bool webShopInUse = true;
    // False until the start-up has finished.
    bool startUpDone = false;
    // The order editor's mode; None when no order is being edited.
    OrderEditMode orderEditMode = OrderEditMode::None;
    // A web order is on the order screen.
    bool webOrderOnScreen = false;
    // The supplier editor edits an existing supplier.
    bool editingExistingSupplier = false;
    // The employee editor's mode.
    EmployeeEditMode employeeEditMode = EmployeeEditMode::None;
    // Set once the idle timer closes the program.
    bool idleClose = false;
    // The item picked by Enter is a reference item with a tally row.
    bool referenceItemPicked = false;
    // The order's dates were set explicitly in the dates dialog.
    bool orderDatesChanged = false;
    // The order editor. First and last forecast day (day index) of the
    // rental period of the order on screen.
    int forecastFromDay = 0;
    int forecastToDay = 0;
    // The order number of the document opened from the list.
    QString documentNumberOnScreen;
    // The order's use date held a value as its field was entered.
    bool useDateFilledOnEntry = false;
    // The order-screen control left last.
    OrderField lastOrderField = OrderField::None;
    // This workstation's work lines are listed by line number (a document
    // opened from the list) instead of by item number (a new or copied one).
    bool workLinesByLineNumber = false;
    // The keys of this workstation's work lines as the order screen read
    // them last (for its line list and total): the save moves these lines
    // and refuses when the stored ones differ. Nothing until it read them.
    std::optional<QList<qint64>> shownWorkLineIds;
    // The reference-item tally: per reference item, the sum of the
    // quantities of the work lines that count towards it. Found by the
    // exact item number.
    struct ReferenceTally {
        QString itemNumber;
        double quantity = 0;
    };
    QList<ReferenceTally> referenceTally;
    // The list the order-list screen shows (the save and the print read it).
    OrderListKind orderListKind = OrderListKind::Orders;
    // The customer filter last set by the "Søg Kunde" search: the column
    // ("custnr" or "navn"; empty when none) and the text its values begin
    // with, taken literally.
    QString listFilterColumn;
    QString listFilterText;
    // Makes "Ok" the confirmation dialog's default button.
    bool confirmDefaultOk = false;
    // While the order save's employee pick is open (and after it was
    // closed without a choice).
    bool employeePickOpen = false;
    // The list column last clicked.
    int lastColumnIndex = 1;
    // While a batch print runs.
    bool batchPrintRunning = false;
    // The user cancelled the mail of the document being mailed (the mail
    // client's mail was not sent): what would follow the mail is skipped.
    bool printCancel = false;
};

// The program folder with a trailing "/": VARDOLIN_HOME when it is set,
// otherwise the folder of the program file.
QString programFolder();

} // namespace vardolin
