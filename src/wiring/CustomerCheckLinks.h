#pragma once

#include "documents/CustomerCheck.h"

class QWidget;

namespace vardolin {

class Database;
class LanguageTexts;
class OrderEditorModule;
class Prompter;

// The customer-data check before printing reaches the post codes, the
// contact editor and the order screen's driving charge and "Att." here.
class CustomerCheckLinks final : public CustomerRegisterLink, public OrderScreenLink {
public:
    CustomerCheckLinks(Database& db, Prompter& prompter, const LanguageTexts& texts, OrderEditorModule& orders,
                       QWidget* window);

    std::optional<PostCodeMatch> locatePostCode(const QString& text) override;
    void editContact(const QString& customerNumber, ContactDraft& draft) override;
    void setDrivingCharge(const QString& charge) override;
    void setContactName(const QString& name) override;

private:
    Database& db_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    OrderEditorModule& orders_;
    QWidget* window_;
};

} // namespace vardolin
