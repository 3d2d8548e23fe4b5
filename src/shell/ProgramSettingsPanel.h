#pragma once

#include "shell/ProgramSettings.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;
struct AppState;
struct DepartmentChoice;

// The settings part of the program-settings screen: company, number
// series (shown only), options, this workstation's window and department,
// the pick-up text, and "Gem". The screen reads the settings again each
// time it is shown; "Gem" writes what changed since.
class ProgramSettingsPanel final : public QWidget {
    Q_OBJECT
public:
    ProgramSettingsPanel(Database& db, AppState& state, Prompter& prompter, const LanguageTexts* texts,
                         QWidget* parent = nullptr);

    // What the departments' switch reaches outside this screen: the ribbon's
    // "Afdelinger" and the order screen's department box (shown or hidden).
    void setDepartmentsSwitched(std::function<void(bool inUse)> switched) { switched_ = std::move(switched); }
    // After a save with departments in use: this workstation's department
    // (index in the list and text) for the order screen.
    void setDepartmentSaved(std::function<void(bool inUse, int index, const QString& text)> saved)
    {
        saved_ = std::move(saved);
    }

    // The start-up's departments: the box's list, choice and visibility.
    void setDepartments(const DepartmentChoice& choice);

    // Reads the settings and fills the fields (the screen is being shown).
    void load();
    // "Gem".
    void save();

    ProgramSettingsValues values() const;
    const ProgramSettingsValues& shown() const { return shown_; }

    QCheckBox* fullScreenBox() const { return fullScreen_; }
    QCheckBox* departmentsBox() const { return useDepartments_; }
    QComboBox* departmentBox() const { return department_; }
    QPushButton* saveButton() const { return save_; }

private:
    void showDepartmentBox(bool shown);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    ProgramSettingsValues shown_;
    std::function<void(bool)> switched_;
    std::function<void(bool, int, const QString&)> saved_;

    QLineEdit* companyName_;
    QLineEdit* email_;
    QLineEdit* invoiceNumber_;
    QLineEdit* creditNoteNumber_;
    QLineEdit* orderNumber_;
    QLineEdit* voucherNumber_;
    QLineEdit* returnDays_;
    QLineEdit* invoiceMonths_;
    QCheckBox* autoWash_;
    QLineEdit* washItem_;
    QCheckBox* fullScreen_;
    QLineEdit* height_;
    QLineEdit* width_;
    QCheckBox* usePlacement_;
    QCheckBox* useDepartments_;
    QComboBox* department_;
    QWidget* departmentLabel_;
    QCheckBox* pricesExVat_;
    QCheckBox* printLocation_;
    QLineEdit* customDelivery_;
    QLineEdit* gpsAddress_;
    QLineEdit* gpsKm_;
    QPlainTextEdit* pickUpText_;
    QPushButton* save_;
};

// "Ordre Menu Setup": the default payment term of a new order (all sixteen
// terms), the days after the return date and the last order number (shown
// only). "Gem" saves and leaves the dialog open.
class OrderMenuSetupDialog final : public QDialog {
    Q_OBJECT
public:
    OrderMenuSetupDialog(Database& db, Prompter& prompter, const QStringList& paymentTerms,
                         QWidget* parent = nullptr);

    void setPaymentTerms(const QStringList& terms);
    // Reads the settings into the fields (the dialog is being shown).
    void load();
    void save();

    QComboBox* paymentTermBox() const { return paymentTerm_; }
    QLineEdit* returnDaysField() const { return returnDays_; }
    QLineEdit* orderNumberField() const { return orderNumber_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Database& db_;
    Prompter& prompter_;
    QComboBox* paymentTerm_;
    QLineEdit* returnDays_;
    QLineEdit* orderNumber_;
};

} // namespace vardolin
