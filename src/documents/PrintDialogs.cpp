#include "documents/PrintDialogs.h"

namespace vardolin {

PrintDialogs::PrintDialogs(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                           QWidget* parent)
    : check_(db, state, prompter, texts)
    , checkDialog_(new CustomerCheckDialog(check_, prompter, texts, parent))
    , printDialog_(new PrintDialog(db, state, prompter, parent))
{
}

PrintDialogs::~PrintDialogs()
{
    delete checkDialog_.data();
    delete printDialog_.data();
}

void PrintDialogs::setLinks(CustomerRegisterLink* customers, OrderScreenLink* orderScreen)
{
    check_.setRegister(customers);
    check_.setOrderScreen(orderScreen);
}

} // namespace vardolin
