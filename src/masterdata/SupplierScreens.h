#pragma once

#include "masterdata/RegisterLists.h"
#include "masterdata/Suppliers.h"

class QLineEdit;
class QPushButton;

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;
class ScreenHost;
struct AppState;

// "Leverandør Liste": number, name and address of every supplier; a
// double-click opens the supplier in the editor.
class SupplierListScreen final : public KeyedListScreen {
    Q_OBJECT
public:
    explicit SupplierListScreen(QWidget* parent = nullptr);
    void fill(const QList<Supplier>& suppliers);
};

// "Opret leverandør": the ten fields of a supplier with "Gem" and "Anullere".
class SupplierEditorScreen final : public RegisterEditorScreen {
    Q_OBJECT
public:
    explicit SupplierEditorScreen(QWidget* parent = nullptr);

    // Shows a supplier and remembers its id for the save.
    void setSupplier(const Supplier& supplier);
    // The fields as typed, with the id of the supplier shown (0 for none).
    Supplier supplier() const;
    void clear();

Q_SIGNALS:
    void saveClicked();
    void cancelClicked();

private:
    qint64 id_ = 0;
    QLineEdit* number_;
    QLineEdit* phone_;
    QLineEdit* fax_;
    QLineEdit* email_;
    QLineEdit* mobile_;
    QLineEdit* name_;
    QLineEdit* co_;
    QLineEdit* address_;
    QLineEdit* postCode_;
    QLineEdit* town_;
};

// The supplier list and editor in the screen stack, with what their
// commands and buttons do. The editor's mode is the state's `editingExistingSupplier`: true
// while an opened supplier is edited, when "Gem" writes that supplier's row
// by its id; otherwise "Gem" adds a supplier.
class SupplierScreens {
public:
    SupplierScreens(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                    ScreenHost& host);

    // "Liste": the list of every supplier.
    void showList();
    // "Ny Leverandør": an empty editor for a new supplier.
    void newSupplier();
    // A line of the list double-clicked: the supplier in the editor.
    void open(qint64 id);
    void save();
    // "Anullere": ends the edit; empties the fields when the user says Yes.
    void cancel();

    SupplierListScreen* list() const { return list_; }
    SupplierEditorScreen* editor() const { return editor_; }

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    SupplierListScreen* list_;
    SupplierEditorScreen* editor_;
};

} // namespace vardolin
