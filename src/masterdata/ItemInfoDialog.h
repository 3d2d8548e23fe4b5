#pragma once

#include "masterdata/ItemInfo.h"

#include <QDate>
#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vardolin {

class Database;
class Prompter;

// What "Udskriv" of the item information window prints: the title and the
// order list's names, delivery dates and quantities.
struct ItemInfoPrint {
    QString title;
    struct Row {
        QString name;
        QString delivery;
        QString quantity;
    };
    QList<Row> rows;
};

// The item information window ("Vare Info"): the documents that hold the
// item since a date, a strip of 15 days of free counts around the order's
// use date, and the documents that have the item out on the day chosen in
// the strip.
class ItemInfoDialog final : public QDialog {
    Q_OBJECT
public:
    ItemInfoDialog(Database& db, Prompter& prompter, QWidget* parent = nullptr);

    // Fills the window for the item: the order list since today less 180
    // days, the strip around `useDate` with the day before it chosen, the
    // day list of `deliveryDate` (the chosen day when there is none).
    void load(const ItemInfoItem& item, const QDate& useDate, const QDate& deliveryDate);
    // load, then shown modally.
    void showFor(const ItemInfoItem& item, const QDate& useDate, const QDate& deliveryDate);

    // "Beregn": the order list since the date typed.
    void calculate();
    // A day of the strip chosen (0-based column of the 15 days).
    void chooseDay(int column);

    // What "Udskriv" does; the button is disabled until it is set.
    void setPrintHandler(std::function<void(const ItemInfoPrint&)> print);
    ItemInfoPrint printout() const;

    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    QTableWidget* orderList() const { return orders_; }
    QTableWidget* strip() const { return strip_; }
    QTableWidget* dayList() const { return days_; }
    QLineEdit* fromField() const { return from_; }
    const ItemStrip& stripDays() const { return stripDays_; }
    QDate chosenDay() const { return day_; }

private:
    void fillOrders(const QList<ItemOrderRow>& rows);
    void fillDays(const QList<ItemOrderRow>& rows);
    void fillStrip();
    void listDay();

    Database& db_;
    Prompter& prompter_;
    std::function<QDate()> today_;
    std::function<void(const ItemInfoPrint&)> print_;
    ItemInfoItem item_;
    ItemStrip stripDays_;
    QDate day_;
    bool filling_ = false;

    QTableWidget* orders_;
    QTableWidget* strip_;
    QTableWidget* days_;
    QLineEdit* from_;
    QPushButton* calculate_;
    QPushButton* close_;
    QPushButton* printButton_;
};

} // namespace vardolin
