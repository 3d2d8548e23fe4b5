#pragma once

#include "documents/PrintOrder.h"
#include "shell/PrintLinks.h"

#include <QString>

#include <optional>

namespace vardolin::test {

// The order list with `selected` chosen, employee "AB" picked and the print
// dialog answered with `choice`: the links a print from the order list needs,
// for tests and benchmarks that print without screens.
class OrderListPrintLinks final : public OrderListLink, public EmployeePickLink, public PrintDialogsLink {
public:
    qint64 selected = 0;
    PrintDialogResult choice;
    qint64 selectedDocumentId() override { return selected; }
    bool orderScreenShowing() override { return false; }
    void refreshOrderList() override {}
    std::optional<PickedEmployee> pickEmployee() override { return PickedEmployee{1, QStringLiteral("AB")}; }
    void checkCustomer(qint64) override {}
    PrintDialogResult runPrintDialog(const PrintDialogSetup&) override { return choice; }
};

} // namespace vardolin::test
