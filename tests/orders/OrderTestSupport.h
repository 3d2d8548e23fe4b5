/*
 * Shared setup for order tests. FakeOrderDialogs counts each dialog it is asked to show and then
 * runs the test's hook, if one is set. OrderEditorTest builds an OrderEditor over the test
 * database with the loaded texts, a scripted prompter, a fixed workstation id and a clock the test
 * controls. Members are built in declaration order, so state, texts, prompter and entry already
 * exist when the editor is built from them.
 */
#pragma once

#include "orders/OrderEditor.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Texts.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QPair>
#include <QStringList>

#include <functional>
#include <initializer_list>

namespace vardolin::test {

// Dialogs that record being shown and let a test act as the user.
class FakeOrderDialogs : public OrderDialogs {
public:
    // Each hook runs after its counter is raised, and an empty one is skipped, so a test that sets
    // no hooks still gets the counts.
    std::function<void()> onCustomerCard;
    std::function<void()> onDatesDialog;
    std::function<void()> onDeliveryAddress;
    int customerCardShown = 0;
    int datesDialogShown = 0;
    int deliveryAddressShown = 0;

    void showCustomerCard() override
    {
        ++customerCardShown;
        if (onCustomerCard)
            onCustomerCard();
    }
    void showDatesDialog() override
    {
        ++datesDialogShown;
        if (onDatesDialog)
            onDatesDialog();
    }
    void showDeliveryAddress() override
    {
        ++deliveryAddressShown;
        if (onDeliveryAddress)
            onDeliveryAddress();
    }
};

// An order editor over a fresh database with the shipped Danish texts.
class OrderEditorTest : public DatabaseTest {
protected:
    OrderEditorTest()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        state.workstationId = QStringLiteral("1A2B3C4D192.168.1.20");
        editor.setDialogs(&dialogs);
        // The lambda reads the member on every call, so a test can change today after construction
        // and the editor sees the new date.
        editor.setToday([this] { return today; });
    }

    void setForecastBase(const QDateTime& base)
    {
        // The update has no WHERE clause, so every setup row gets this base.
        db().exec(QStringLiteral("UPDATE setup SET forcast = ?"), {base});
    }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    OrderEntry entry;
    FakeOrderDialogs dialogs;
    QDate today{2024, 3, 14};
    OrderEditor editor{db(), state, prompter, texts, entry};
};

} // namespace vardolin::test
