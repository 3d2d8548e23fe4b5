/*
 * Holds the customer check for the whole run, and builds the check dialog and the print dialog on
 * first request, both over one shared parent.
 */
#include "documents/PrintDialogs.h"

namespace vardolin {

PrintDialogs::PrintDialogs(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                           QWidget* parent)
    : db_(db), state_(state), prompter_(prompter), texts_(texts), parent_(parent)
    , check_(db, state, prompter, texts)
{
}

PrintDialogs::~PrintDialogs()
{
    // Each pointer goes null if the parent has already destroyed its dialog, and deleting null
    // does nothing.
    delete checkDialog_.data();
    delete printDialog_.data();
}

CustomerCheckDialog& PrintDialogs::customerCheckDialog()
{
    // Built once; later calls return the same window.
    if (!checkDialog_)
        checkDialog_ = new CustomerCheckDialog(check_, prompter_, texts_, parent_);
    return *checkDialog_;
}

PrintDialog& PrintDialogs::printDialog()
{
    if (!printDialog_)
        printDialog_ = new PrintDialog(db_, state_, prompter_, parent_);
    return *printDialog_;
}

void PrintDialogs::setLinks(CustomerRegisterLink* customers, OrderScreenLink* orderScreen)
{
    check_.setRegister(customers);
    check_.setOrderScreen(orderScreen);
}

} // namespace vardolin
