#pragma once

#include "masterdata/PackageMemberPicker.h"
#include "masterdata/Packages.h"
#include "masterdata/RegisterLists.h"

#include <QChar>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vardolin {

class CommandRegistry;
class Database;
class LanguageTexts;
class Prompter;
class ScreenHost;
struct AppState;

// The package list: number, name, first price and text of every package; a
// double-click opens the package, the Delete key deletes it.
class PackageListScreen final : public KeyedListScreen {
    Q_OBJECT
public:
    explicit PackageListScreen(QWidget* parent = nullptr);
    void fill(const QList<PackageListRow>& rows);

Q_SIGNALS:
    void deleteWanted(qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* empty_;
};

// "Vare Pakke": the package head's fields, the item groups and a group's
// items to pick members from, and the members.
class PackageEditorScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit PackageEditorScreen(QWidget* parent = nullptr);

    // The head's fields (not the members).
    void setHead(const PackageDraft& draft);
    PackageDraft head() const;
    // Every field and the memo emptied; "Ingen rabat" and the group box keep theirs.
    void clearFields();

    // "Vises i Gruppe" and the group grid refilled; the box keeps its choice
    // when the group is still there.
    void setGroups(const QList<PackageGroup>& groups);
    // The box's choice by group number; no choice when none has it.
    void chooseGroup(const QString& nr);

    void setPickRows(const QList<PackagePickRow>& rows);
    void setMembers(const QList<PackageMemberLine>& members);
    // The group grid shown (and focused), the pick list hidden; or the other way round.
    void showGroups();
    void showPickList();

    // "Prisliste": 1 to 5; 0 when blank.
    int priceList() const;
    void setPriceList(int list);

    QLineEdit* numberField() const { return number_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* priceField(int list) const { return prices_[list - 1]; }
    QLineEdit* vatField() const { return vat_; }
    QLineEdit* accountField() const { return account_; }
    QLineEdit* replacementField() const { return replacement_; }
    QPlainTextEdit* textField() const { return text_; }
    QCheckBox* noDiscountBox() const { return noDiscount_; }
    QComboBox* groupBox() const { return groupBox_; }
    QComboBox* priceListBox() const { return priceList_; }
    QTableWidget* groupGrid() const { return groupGrid_; }
    QTableWidget* pickGrid() const { return pickGrid_; }
    QTableWidget* memberGrid() const { return memberGrid_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* printButton() const { return print_; }

Q_SIGNALS:
    void groupChosen(int row, bool byMouse);
    // A key in the pick list on row `row`: Enter (`typed` null) or a typed character.
    void itemKey(int row, QChar typed);
    void memberDeleteWanted(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* number_;
    QLineEdit* name_;
    QLineEdit* prices_[5];
    QLineEdit* vat_;
    QLineEdit* account_;
    QLineEdit* replacement_;
    QPlainTextEdit* text_;
    QCheckBox* noDiscount_;
    QComboBox* groupBox_;
    QComboBox* priceList_;
    QTableWidget* groupGrid_;
    QTableWidget* pickGrid_;
    QTableWidget* memberGrid_;
    QLabel* noGroups_;
    QLabel* noItems_;
    QLabel* noMembers_;
    QPushButton* save_;
    QPushButton* cancel_;
    QPushButton* print_;
    QList<PackagePickRow> pickRows_;
};

// The package list and editor in the screen stack, with the ribbon's
// "Liste" and "Ny Pakke" of the group "Pakke". The editor works in the
// order-editing modes "nypakke" and "retpakke", which the add-item dialog
// reads to hand its row to the package instead of the order.
class PackageScreens {
public:
    PackageScreens(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                   ScreenHost& host, CommandRegistry& commands);

    // The add-item dialog with the order screen's cover count; without it
    // no member can be added.
    void setMemberDialog(PackageMemberDialogLink* link) { dialog_ = link; }
    // "Print varepakke": the package as the editor shows it.
    void setSheetPrinter(std::function<void(const PackageDraft&)> print) { printSheet_ = std::move(print); }

    // "Liste" and "Anullere".
    void showList();
    // "Ny Pakke".
    void newPackage();
    // A package of the list opened in the editor.
    void open(qint64 id);
    // The Delete key on the list: after the confirmation.
    void deleteFromList(qint64 id);
    // A group chosen in the editor's group grid.
    void chooseGroup(int row, bool byMouse);
    // A key on a pick-list row: Enter (`typed` null) or a typed character.
    void itemKey(int row, QChar typed);
    void removeMember(int row);
    // "Gem".
    void save();
    // "Print varepakke".
    void printSheet();

    PackageListScreen* list() const { return list_; }
    PackageEditorScreen* editor() const { return editor_; }
    const QList<PackageMemberLine>& members() const { return members_; }
    // The package as the editor shows it, members included.
    PackageDraft draft() const;

private:
    void refillGroups();
    void fillList();
    void addMembers(const QList<PackageMemberLine>& members);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    PackageListScreen* list_;
    PackageEditorScreen* editor_;
    PackageMemberDialogLink* dialog_ = nullptr;
    std::function<void(const PackageDraft&)> printSheet_;
    QList<PackageGroup> groups_;
    QList<PackagePickRow> pickRows_;
    QList<PackageMemberLine> members_;
    QString currentGroup_;
    qint64 openedId_ = 0;
    QString openedNr_;
};

} // namespace vardolin
