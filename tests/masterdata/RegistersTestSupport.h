#pragma once

#include "masterdata/RegistersModule.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindow.h"
#include "shell/Texts.h"
#include "support/MariaDb.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringList>
#include <QTreeWidget>

#include <initializer_list>
#include <memory>

namespace vardolin::test {

// One column of the row with this id, as stored.
inline QVariant columnOf(Database& db, const QString& table, const QString& column, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(column, table), {id});
}

inline int rowCount(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// The child line edit with this accessible name; fails the test when none.
inline QLineEdit* field(QWidget* parent, const QString& name)
{
    for (QLineEdit* edit : parent->findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == name)
            return edit;
    }
    ADD_FAILURE() << "no field " << name.toStdString();
    static QLineEdit dummy;
    return &dummy;
}

// The child push button with this caption; fails the test when none.
inline QPushButton* button(QWidget* parent, const QString& caption)
{
    for (QPushButton* b : parent->findChildren<QPushButton*>()) {
        if (b->text() == caption)
            return b;
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
    static QPushButton dummy;
    return &dummy;
}

// The texts of a list's lines, each line's columns after the blank first
// one joined by "|".
inline QStringList lineTexts(const QTreeWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList columns;
        for (int c = 1; c < list->columnCount(); ++c)
            columns << list->topLevelItem(i)->text(c);
        lines << columns.join(QLatin1Char('|'));
    }
    return lines;
}

// The line of a list that keeps this id.
inline QTreeWidgetItem* lineWithId(const QTreeWidget* list, qint64 id)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == id)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// The registers in a main window over a fresh database, with the shipped
// language file.
class RegistersTest : public DatabaseTest {
protected:
    RegistersTest()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        state.startUpDone = true;
        window = std::make_unique<MainWindow>(state, prompter);
        module = std::make_unique<RegistersModule>(db(), state, prompter, texts, *window, window->commands());
    }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<RegistersModule> module;
};

// The registers on a shown main window of the size it has when the settings
// file names none, each screen pictured into the screenshot folder and
// checked as a reviewer would (ScreenshotFolder::shoot).
class RegistersScreenshotTest : public RegistersTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        window->resize(WindowPlacement{}.width, WindowPlacement{}.height);
        window->show();
    }

    void shoot(QWidget* widget, const QString& name, DanishLetters danish = DanishLetters::NotExpected)
    {
        widget->show();
        pictures.shoot(widget, name, danish);
        if (widget != window.get())
            widget->hide();
    }

    ScreenshotFolder pictures;
};

} // namespace vardolin::test
