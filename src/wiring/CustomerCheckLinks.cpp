/*
 * Forwards the customer check's requests to the post-code register, the contact dialog and the
 * order editor. The two setters write into the editor and then refresh the order screen, so a
 * change shows at once. The class holds only references and the window pointer.
 */
#include "wiring/CustomerCheckLinks.h"

#include "masterdata/ContactDialog.h"
#include "masterdata/PostCodeLookup.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"

namespace vardolin {

CustomerCheckLinks::CustomerCheckLinks(Database& db, Prompter& prompter, const LanguageTexts& texts,
                                       OrderEditorModule& orders, QWidget* window)
    : db_(db), prompter_(prompter), texts_(texts), orders_(orders), window_(window)
{
}

std::optional<PostCodeMatch> CustomerCheckLinks::locatePostCode(const QString& text)
{
    // Qualified call to the free function, which the member of the same name would otherwise hide.
    const std::optional<PostCode> code = vardolin::locatePostCode(db_, text);
    if (!code)
        return std::nullopt;
    return PostCodeMatch{code->town, code->drivingCharge()};
}

void CustomerCheckLinks::editContact(const QString& customerNumber, ContactDraft& draft)
{
    ContactFields fields{draft.names, draft.name, draft.email, draft.phone};
    ContactDialog dialog(db_, prompter_, &texts_, ContactEditor::Variant::CustomerCheck, fields, window_);
    // The customer number is captured by value, so the callback stays valid for the whole time the
    // dialog runs.
    dialog.setCaller([customerNumber] { return customerNumber; }, ContactEditor::CallerBox{draft.name, draft.names});
    dialog.exec();
}

void CustomerCheckLinks::setDrivingCharge(const QString& charge)
{
    orders_.editor().setDrivingChargeFromCode(charge);
    orders_.screen()->refresh();
}

void CustomerCheckLinks::setContactName(const QString& name)
{
    orders_.editor().setContactName(name);
    orders_.screen()->refresh();
}

} // namespace vardolin
