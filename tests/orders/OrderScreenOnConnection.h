#pragma once

#include "OrderSaveSupport.h"
#include "OrderTestSupport.h"
#include "orders/OrderEditor.h"
#include "orders/OrderSave.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Texts.h"
#include "support/ScriptedPrompter.h"

#include <memory>

namespace vardolin::test {

// One workstation's order screen on a connection of its own: its state,
// order editor and save, with a scripted prompter, dialogs that record
// being shown, and an employee pick that answers with `initials`.
struct OrderScreenOnConnection {
    OrderScreenOnConnection(std::unique_ptr<Database> connection, const LanguageTexts& texts,
                            const QString& initials)
        : db(std::move(connection))
        , editor(*db, state, prompter, texts, entry)
        , save(*db, state, prompter, texts, entry,
               [initials]() -> std::optional<EmployeePick> { return EmployeePick{1, initials}; })
    {
        editor.setDialogs(&dialogs);
        save.setFollowUp(&followUp);
    }

    // "Ny Ordre", and the lines the user adds to it, shown with their total.
    void startOrder(const QList<SaveWorkLine>& lines)
    {
        editor.startNewDocument(NewDocumentKind::Order);
        runTransaction(*db, [&] {
            for (const SaveWorkLine& line : lines)
                addSaveWorkLine(*db, state.workstationId, line);
        });
        editor.updateTotal();
    }

    std::unique_ptr<Database> db;
    AppState state;
    ScriptedPrompter prompter;
    OrderEntry entry;
    FakeOrderDialogs dialogs;
    RecordingFollowUp followUp;
    OrderEditor editor;
    OrderSave save;
};

} // namespace vardolin::test
