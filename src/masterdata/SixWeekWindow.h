#pragma once

#include "masterdata/SixWeekView.h"
#include "masterdata/ViewVare.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QTableWidget;

namespace vardolin {

class CommandRegistry;
class Database;
class Prompter;
class ScreenHost;
class ViewVareScreen;

// The six-week window ("Uge Forcast"): the chosen items with the most units
// out in each of six weeks, and "Vælg varer", which opens the "ViewVare"
// screen where the items are chosen.
class SixWeekWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SixWeekWindow(QWidget* parent = nullptr);

    void showRows(const QStringList& captions, const QList<SixWeekRow>& rows);

    QTableWidget* grid() const { return grid_; }
    QPushButton* chooseButton() const { return choose_; }

private:
    void fitColumns(const QStringList& captions);

    QTableWidget* grid_;
    QPushButton* choose_;
    QPushButton* close_;
};

// The six-week view and the "ViewVare" screen as the main window uses them:
// the ribbon's "View Vare" shows the window; its "Vælg varer" opens the
// screen. Made once by the program's start.
class SixWeekModule final : public QObject {
    Q_OBJECT
public:
    SixWeekModule(Database& db, Prompter& prompter, ScreenHost& host, CommandRegistry& commands,
                  QWidget* windowParent);
    ~SixWeekModule() override;

    // "View Vare": the window, filled from today.
    void showSixWeekView();
    // The "ViewVare" screen with the groups and the chosen items.
    void openItemChoice();
    // A group's items offered; an item row added to the chosen ones.
    void pickGroup(const QString& groupNr);
    void pickItem(int row);
    // "Gem": the chosen items replace the kept ones.
    void save();

    const QList<ViewVareItem>& chosen() const { return chosen_; }
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }
    SixWeekWindow* window() const { return window_; }
    // Owned by the screen stack.
    ViewVareScreen* screen() const { return screen_; }

private:
    Database& db_;
    Prompter& prompter_;
    ScreenHost& host_;
    QPointer<SixWeekWindow> window_;
    ViewVareScreen* screen_;
    QList<ViewVareChoice> choices_;
    QList<ViewVareItem> chosen_;
    std::function<QDate()> today_;
    // The window stood open when the chooser was opened: "Gem" brings it back.
    bool windowWaitsForChoice_ = false;
};

} // namespace vardolin
