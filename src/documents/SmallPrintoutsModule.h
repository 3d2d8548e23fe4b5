#pragma once

#include "documents/SmallPrintouts.h"
#include "shell/LocalSettings.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace vardolin {

class AccessCodeDialog;
class CommandRegistry;
class Database;
class DocumentOutput;
class Prompter;
class ScreenHost;
class ScreenPanel;
struct AppState;

// "Udskriv lagerliste med totaler": every item group with a tick box;
// "Print" makes one report per ticked group, top to bottom. Shown without
// being modal.
class StockValueDialog final : public QDialog {
    Q_OBJECT
public:
    StockValueDialog(Database& db, Prompter& prompter, DocumentOutput& output, QString logFolder,
                     QWidget* parent = nullptr);

    // Fills the list with every group, all ticked, and shows the dialog.
    void open();
    // "Print": the ticked groups' reports to the chosen output.
    void print();
    void tickAll(bool ticked);

    QTreeWidget* list() const { return list_; }
    QCheckBox* toScreenBox() const { return toScreen_; }
    QCheckBox* toFileBox() const { return toFile_; }

private:
    Database& db_;
    Prompter& prompter_;
    DocumentOutput& output_;
    QString logFolder_;
    QTreeWidget* list_;
    QCheckBox* toScreen_;
    QCheckBox* toFile_;
};

// A grid's rows as it shows them (order, hidden rows and columns left out)
// under its column captions, with the columns' widths on screen.
GridPrint gridAsShown(const QTableWidget& grid, const QString& title);

// The employee the employee screen shows, for the time sheet.
struct ShownEmployee {
    QString number;
    QString name;
};

// The small printouts as the main window uses them: the screen "Udskrifter
// og Lister" with "VareListe m. totaler", the ribbon's "Udskriv" of
// "Medarbejder Menu" (the time sheet) and "Hent Udskrifter" (the template
// download), and the package sheet and list prints other screens ask for.
class SmallPrintoutsModule {
public:
    SmallPrintoutsModule(Database& db, AppState& state, Prompter& prompter, ScreenHost& host,
                         CommandRegistry& commands, LocalSettings settings, DocumentOutput& output,
                         QWidget* dialogParent);
    ~SmallPrintoutsModule();

    // The employee on the employee screen; nothing while that screen is not shown.
    void setShownEmployee(std::function<std::optional<ShownEmployee>()> shown) { shownEmployee_ = std::move(shown); }
    // Today, for the time sheet's month.
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    // "Print varepakke": the sheet on the screen's preview.
    void previewPackageSheet(const PackageSheet& sheet);
    // A list as it stands on screen, on the screen's preview.
    void previewList(const GridPrint& grid);
    // "Udskriv" of "Medarbejder Menu".
    void printTimeSheet();
    // "Hent Udskrifter".
    void downloadTemplates();

    StockValueDialog* stockValueDialog() const { return stockValue_; }
    AccessCodeDialog* accessCodeDialog() const { return accessCode_; }
    ScreenPanel* printoutsScreen() const { return printouts_; }

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    LocalSettings settings_;
    DocumentOutput& output_;
    std::function<std::optional<ShownEmployee>()> shownEmployee_;
    std::function<QDate()> today_;
    StockValueDialog* stockValue_;
    AccessCodeDialog* accessCode_;
    ScreenPanel* printouts_;
};

} // namespace vardolin
