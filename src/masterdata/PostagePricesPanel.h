#pragma once

#include "masterdata/PostagePricesDialog.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;

// The postage prices on the program-settings screen: every post code with
// its town and price; a double-click opens a line in the three fields,
// whose save writes that row by its id. "Ny Postpris" adds the code typed,
// "Ret alle" opens every code in a grid to edit in place.
//
// Only the save is enabled while a line is open; only "Ny Postpris" and
// "Ret alle" otherwise.
class PostagePricesPanel final : public QWidget {
    Q_OBJECT
public:
    PostagePricesPanel(Database& db, Prompter& prompter, const LanguageTexts& texts, QWidget* parent = nullptr);

    // What the settings screen does as it is shown: no line open, the fields
    // empty, "Ny Postpris" and "Ret alle" enabled, the list filled.
    void prepareForShow();
    // The list again from the database.
    void fill();
    // A line double-clicked: the row with this id in the fields.
    void open(qint64 id);
    void save();
    void addNew();
    // "Ret alle": the grid dialog, not modal.
    void editAll();

    QTreeWidget* list() const { return list_; }
    QLineEdit* postCodeField() const { return postCode_; }
    QLineEdit* townField() const { return town_; }
    QLineEdit* priceField() const { return price_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* editAllButton() const { return editAll_; }
    PostagePricesDialog* editAllDialog() const { return dialog_; }

private:
    void setEditing(bool editing);
    void clearFields();

    Database& db_;
    Prompter& prompter_;
    qint64 openId_ = 0;
    QTreeWidget* list_;
    QLineEdit* postCode_;
    QLineEdit* town_;
    QLineEdit* price_;
    QPushButton* save_;
    QPushButton* new_;
    QPushButton* editAll_;
    QPointer<PostagePricesDialog> dialog_;
};

} // namespace vardolin
