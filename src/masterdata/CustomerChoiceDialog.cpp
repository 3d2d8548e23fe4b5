/*
 * Shows customer rows in an eight-column read-only table and lets the user pick one; a
 * double-click or Enter accepts the dialog. choose fills the table, runs it modally and gives the
 * current row's index, which is an index into the rows it was given.
 */
#include "masterdata/CustomerChoiceDialog.h"

#include "masterdata/LabelledField.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vardolin {

CustomerChoiceDialog::CustomerChoiceDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Flere kunder på samme telefonnr."));
    setObjectName(QStringLiteral("CustomerChoiceDialog"));
    resize(820, 320);
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(8);
    // The columns custnr, navn, Adresse, postnr, postby, tlf, mobil, email.
    grid_->setHorizontalHeaderLabels({QStringLiteral("Kunde Nr."), QStringLiteral("Navn"), QStringLiteral("Adresse"),
                                      QStringLiteral("Post Nr."), QStringLiteral("By"), QStringLiteral("Telefon"),
                                      QStringLiteral("Mobil"), QStringLiteral("E-mail")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    makeReadOnlyGrid(grid_, QStringLiteral("Kunder"));
    grid_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
}

int CustomerChoiceDialog::choose(const QList<CustomerRow>& rows)
{
    setRows(rows);
    exec();
    return currentIndex();
}

void CustomerChoiceDialog::setRows(const QList<CustomerRow>& rows)
{
    grid_->clearContents();
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const CustomerRow& row = rows[r];
        // The values follow the header order; this array, the loop's 8 and setColumnCount(8) must
        // stay the same size.
        const QString values[] = {row.number, row.name,  row.address, row.postCode,
                                  row.town,   row.phone, row.mobile,  row.email};
        for (int c = 0; c < 8; ++c)
            grid_->setItem(r, c, new QTableWidgetItem(values[c]));
    }
    grid_->resizeColumnsToContents();
    // The first row is made current so Enter picks it at once; with no rows there is no current
    // row and choose gives -1.
    if (!rows.isEmpty())
        grid_->setCurrentCell(0, 0);
    grid_->setFocus();
}

int CustomerChoiceDialog::currentIndex() const
{
    return grid_->currentRow();
}

bool CustomerChoiceDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter on the grid accept the dialog and go no further, so the grid does not act
    // on them itself.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vardolin
