/*
 * Derives the mail settings' starting control state from three loaded flags. Account choice
 * follows secondAccount, the login part follows loginNeeded, and without the own mail form the
 * login part and choice are forced off.
 */
#include "shell/MailControls.h"

namespace vardolin {

MailControlsState mailControlsAtStart(bool loginNeeded, bool secondAccount, bool ownMailForm)
{
    MailControlsState state;
    state.loginPanelEnabled = loginNeeded;
    state.accountChoiceEnabled = loginNeeded;

    state.firstAccountChecked = !secondAccount;
    state.secondAccountChecked = secondAccount;
    state.secondAccountFieldsEnabled = secondAccount;

    state.mailPanelEnabled = ownMailForm;
    if (!ownMailForm) {
        state.loginPanelEnabled = false;
        state.accountChoiceEnabled = false;
    }
    return state;
}

} // namespace vardolin
