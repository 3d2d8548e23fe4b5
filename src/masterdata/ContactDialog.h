#pragma once

#include "masterdata/ContactEditor.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;

// The contact-person dialog: the customer card's "Attention" and its twin
// of the customer-data check. It edits the dialog fields it is given and
// writes the chosen name into the caller's contact box.
class ContactDialog final : public QDialog {
    Q_OBJECT
public:
    ContactDialog(Database& db, Prompter& prompter, const LanguageTexts* texts, ContactEditor::Variant variant,
                  ContactFields& fields, QWidget* parent = nullptr);

    // Where the dialog works: the customer number and the caller's box.
    void setCaller(std::function<QString()> customerNumber, ContactEditor::CallerBox caller);

    // Shows the fields as they are and runs the dialog.
    int exec() override;

    QComboBox* nameBox() const { return name_; }
    // The fields again from the dialog fields.
    void refresh();

private:
    void readBack();

    Prompter& prompter_;
    ContactFields& fields_;
    ContactEditor editor_;
    std::function<QString()> customerNumber_;
    std::optional<ContactEditor::CallerBox> caller_;
    QComboBox* name_;
    QLineEdit* email_;
    QLineEdit* phone_;
    bool refreshing_ = false;
};

} // namespace vardolin
