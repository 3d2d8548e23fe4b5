#pragma once

namespace vardolin {

// Which controls of the mail settings are enabled and which account choice is
// checked, after the settings have been loaded at start.
struct MailControlsState {
    bool mailPanelEnabled = false;          // the own mail form's account (name, address, server, login)
    bool loginPanelEnabled = false;         // the login part: account choice and second account
    bool accountChoiceEnabled = false;      // the two account radio buttons
    bool firstAccountChecked = true;        // "Brug samme brugernavn og adgangskode"
    bool secondAccountChecked = false;      // "Log på ved hjæl af"
    bool secondAccountFieldsEnabled = false; // the second account's user name, password and their labels
};

// The enabling rules applied after loading: the login part follows
// `loginNeeded`; the account choice follows `secondAccount`, with the second
// account's fields enabled only when it is chosen; and without the own mail
// form the whole account, login part and choice included, is disabled.
MailControlsState mailControlsAtStart(bool loginNeeded, bool secondAccount, bool ownMailForm);

} // namespace vardolin
