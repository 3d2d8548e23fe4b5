/*
 * Three command handlers that join the data layer to windows: the forecast rebuild with a progress
 * window, the stock list preview, and the phone look-up for the customer card. Each gets its
 * collaborators as arguments and keeps no state between calls.
 */
#include "wiring/CommandActions.h"

#include "documents/PagePreview.h"
#include "masterdata/ForecastStartUp.h"
#include "masterdata/Items.h"
#include "masterdata/PhoneLookup.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"
#include "shell/Database.h"
#include "shell/LocalSettings.h"
#include "shell/ProgressWindow.h"
#include "wiring/PrintoutRows.h"

#include <QApplication>

#include <memory>

namespace vardolin {

void rebuildForecastShowingProgress(Database& db, Prompter& prompter, AppState& state, QWidget* window)
{
    // Created only inside show, so no window appears before the rebuild first reports. It is
    // destroyed when this function returns, including when a cancel exception leaves it.
    std::unique_ptr<ProgressWindow> progress;
    // Shows the window with this text and these steps; the user's "Afbryd"
    // ends the build with everything as it was.
    const auto show = [&](const QString& text, int done, int total) {
        // The first call builds the window, shown at once (minimum duration 0) and cancellable;
        // later calls only update the text and the steps.
        if (!progress) {
            progress = std::make_unique<ProgressWindow>(QStringLiteral("Opret forcast"), text, window);
            progress->setMinimumDuration(0);
            progress->setCancellable();
        }
        progress->setText(text);
        progress->setProgress(done, total);
        // Checked after each update, so a click on "Afbryd" is noticed at the next report from the
        // build.
        if (progress->cancelled())
            throw ForecastBuildCancelled();
    };
    // Both callbacks share the one window. Build steps show as done of total, and each refused try
    // shows the wait text with its count (e.g. "forsøg 3") and 0, 0 as steps.
    rebuildForecastAndRefresh(
        db, prompter, state, [&](int done, int total) { show(QStringLiteral("Opretter forcast ..."), done, total); },
        QDateTime::currentDateTime(), [&](int triesMet) {
            show(QStringLiteral("Venter: andre arbejdspladser gemmer samtidig på klyngens andre servere. "
                                "Forcast prøver igen, til det kan oprettes (forsøg %1).")
                     .arg(triesMet),
                 0, 0);
        });
}

void previewStockList(Database& db, Prompter& prompter, QWidget* window)
{
    QList<StockListLine> rows;
    if (!runAction(prompter, [&] { rows = loadStockList(db); }))
        return;
    // The wait cursor covers only the layout. A failed load has already returned above, before any
    // cursor was set.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LaidOutDocument pages = layoutStockList(rows, QDate::currentDate());
    QApplication::restoreOverrideCursor();
    previewDocument(pages, QStringLiteral("Lager Liste"), prompter, window);
}

void lookUpCustomerPhone(OrderEditorModule& orders, Prompter& prompter, QWidget* window)
{
    OrderEntry& entry = orders.entry();
    // The look-up address is read from the program folder's settings on every call, and the dialog
    // starts from the card's current number.
    PhoneLookupDialog dialog(prompter, phoneLookupAddress(programFolder()), entry.card.number, window);
    // Only when the dialog is Accepted are the chosen lines written into the card and the order's
    // customer number, and the screen is then refreshed so the fields show them.
    if (dialog.exec() == QDialog::Accepted) {
        usePhoneLookup(dialog.lines(), entry.card, entry.head.customer.number);
        orders.screen()->refresh();
    }
}

} // namespace vardolin
