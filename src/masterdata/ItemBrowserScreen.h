#pragma once

#include "masterdata/ItemGroups.h"
#include "masterdata/Items.h"
#include "shell/ScreenStack.h"

#include <QList>

#include <optional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vardolin {

class LanguageTexts;

// What the item browser lists.
enum class ItemBrowserMode {
    Groups, // the item groups: number and name
    Items,  // the items of one group
};

// "Vare liste": the item groups, and after a double-click on a group that
// group's items. A double-click on a line reports its id, so does the
// Delete key.
class ItemBrowserScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit ItemBrowserScreen(QWidget* parent = nullptr);

    ItemBrowserMode mode() const { return mode_; }
    QTreeWidget* list() const { return list_; }

    // The groups; the first line selected.
    void showGroups(const QList<ItemGroupRecord>& groups, const QString& caption);
    // A group's items; `noPriceText` (numbered text 57) for a blank price.
    void showItems(const QList<ItemListRow>& items, const QString& caption, const QString& noPriceText);

Q_SIGNALS:
    void opened(qint64 id);
    void deleteRequested(qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectFirst();

    ItemBrowserMode mode_ = ItemBrowserMode::Groups;
    QTreeWidget* list_;
};

// "vare gruppe": the groups with their number and name, the fields
// "Gruppenavn" and "GruppeNr." and the buttons "Gem", "Anullere", "Ret" and
// "Slet" (their captions numbered texts).
class ItemGroupScreen final : public ScreenPanel {
    Q_OBJECT
public:
    explicit ItemGroupScreen(const LanguageTexts* texts, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }
    void fill(const QList<ItemGroupRecord>& groups);
    QString name() const;
    QString number() const;
    void setFields(const QString& name, const QString& number);
    // "Ret" is enabled while a new group is entered, disabled while the
    // group it loaded is changed.
    void setEditEnabled(bool enabled);
    bool editEnabled() const;

Q_SIGNALS:
    void saveClicked();
    void cancelClicked();
    void editClicked();
    void deleteClicked();

private:
    QTreeWidget* list_;
    QLineEdit* name_;
    QLineEdit* number_;
    QPushButton* edit_;
};

} // namespace vardolin
