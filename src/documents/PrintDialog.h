#pragma once

#include "documents/PrintDialogRules.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vardolin {

class Database;
class Prompter;
struct AppState;

// "Udskriv": which documents of an order are produced, how many copies of
// each, the invoice date, the template and the device ("Print", "Skærm",
// "E-Mail"). It produces nothing itself; closing it stores the second
// printers of the delivery note and the packing slip when they changed.
// Made once for the run: the template's name and list stay between uses.
class PrintDialog final : public QDialog {
    Q_OBJECT
public:
    PrintDialog(Database& db, const AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Fills the dialog, shows it modally and gives back what was chosen.
    PrintDialogResult run(const PrintDialogSetup& setup);

    // The dialog as run() shows it: the setup's boxes, counts, customer and
    // template; today's date; the printers and the stored second printers.
    void prepare(const PrintDialogSetup& setup);
    // What the controls hold, with the button that closed the dialog.
    PrintDialogResult result() const;

    // Today's date and the installed printers (tests set their own).
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    void setPrinterNames(std::function<QStringList()> names) { printerNames_ = std::move(names); }

    QPushButton* printButton() const { return print_; }
    QPushButton* screenButton() const { return screen_; }
    QPushButton* mailButton() const { return mail_; }

    void done(int result) override;

private:
    struct Box {
        QCheckBox* check = nullptr;
        QLineEdit* copies = nullptr;
    };
    Box addBox(const QString& caption, PrintDocument document, bool withCopies);
    void setBox(const Box& box, const DocumentBox& value);
    DocumentBox boxValue(const Box& box) const;
    void listTemplates(PrintDocument document);
    void fillPrinters(QComboBox* box, const QStringList& printers, const QString& stored);
    void choose(PrintButton button);
    void openCalendar();

    Database& db_;
    const AppState& state_;
    Prompter& prompter_;
    std::function<QDate()> today_;
    std::function<QStringList()> printerNames_;
    PrintButton button_ = PrintButton::Cancel;
    SecondPrinters storedPrinters_;
    bool prepared_ = false;

    QPlainTextEdit* customer_ = nullptr;
    Box confirmation_;
    Box deliveryNote_;
    Box invoice_;
    Box creditNote_;
    Box packingSlip_;
    QLineEdit* date_ = nullptr;
    QToolButton* calendarButton_ = nullptr;
    QToolButton* todayButton_ = nullptr;
    QMenu* calendarMenu_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QComboBox* deliveryNotePrinter_ = nullptr;
    QComboBox* packingSlipPrinter_ = nullptr;
    QComboBox* template_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* screen_ = nullptr;
    QPushButton* mail_ = nullptr;
};

} // namespace vardolin
