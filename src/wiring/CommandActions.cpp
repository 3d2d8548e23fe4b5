#include "wiring/CommandActions.h"

#include "documents/ReportOutput.h"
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
    std::unique_ptr<ProgressWindow> progress;
    rebuildForecastAndRefresh(db, prompter, state, [&](int done, int total) {
        if (!progress) {
            progress = std::make_unique<ProgressWindow>(QStringLiteral("Opret forcast"),
                                                        QStringLiteral("Opretter forcast ..."), window);
            progress->setMinimumDuration(0);
        }
        progress->setProgress(done, total);
    });
}

void previewStockList(Database& db, Prompter& prompter, QWidget* window)
{
    QList<StockListLine> rows;
    if (!runAction(prompter, [&] { rows = loadStockList(db); }))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LaidOutDocument pages = layoutStockList(rows, QDate::currentDate());
    QApplication::restoreOverrideCursor();
    previewDocument(pages, QStringLiteral("Lager Liste"), window);
}

void lookUpCustomerPhone(OrderEditorModule& orders, Prompter& prompter, QWidget* window)
{
    OrderEntry& entry = orders.entry();
    PhoneLookupDialog dialog(prompter, phoneLookupAddress(programFolder()), entry.card.number, window);
    if (dialog.exec() == QDialog::Accepted) {
        usePhoneLookup(dialog.lines(), entry.card, entry.head.customer.number);
        orders.screen()->refresh();
    }
}

} // namespace vardolin
