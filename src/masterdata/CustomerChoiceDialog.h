#pragma once

#include "masterdata/Customers.h"

#include <QDialog>

class QTableWidget;

namespace vardolin {

// "Flere kunder på samme telefonnr.": the customers a search found, of which
// the user picks one by a double-click or Enter.
class CustomerChoiceDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CustomerChoiceDialog(QWidget* parent = nullptr);

    // Shows the rows and runs the dialog. Gives the row the grid stands on
    // when it closes, picked or not (-1 when none).
    int choose(const QList<CustomerRow>& rows);
    // Shows the rows, the grid standing on the first.
    void setRows(const QList<CustomerRow>& rows);
    int currentIndex() const;

    QTableWidget* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* grid_;
};

} // namespace vardolin
