#pragma once

#include "documents/CustomerCheck.h"
#include "documents/CustomerCheckDialog.h"
#include "documents/PrintDialog.h"

#include <QPointer>

class QWidget;

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;
struct AppState;

// The dialogs the print actions share, made once by the program's start and
// kept for the whole run: the customer-data check, shown before the print
// dialog when the order lacks an address, and the print dialog.
class PrintDialogs {
public:
    PrintDialogs(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts, QWidget* parent);
    ~PrintDialogs();
    PrintDialogs(const PrintDialogs&) = delete;
    PrintDialogs& operator=(const PrintDialogs&) = delete;

    // What the check needs of the customer register and the order screen.
    void setLinks(CustomerRegisterLink* customers, OrderScreenLink* orderScreen);

    CustomerCheck& customerCheck() { return check_; }
    // Windows over `parent`, built when first wanted; they go with this
    // object (or before it, with `parent`).
    CustomerCheckDialog& customerCheckDialog();
    PrintDialog& printDialog();

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    QWidget* parent_;
    CustomerCheck check_;
    QPointer<CustomerCheckDialog> checkDialog_;
    QPointer<PrintDialog> printDialog_;
};

} // namespace vardolin
