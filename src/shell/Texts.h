#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractItemModel;
class QAbstractItemView;
class QCoreApplication;
class QObject;
class QWidget;

namespace vardolin {

// The numbered texts of the user's language, read once from the language
// file in the data folder: one line per text, the text's number in decimal,
// "=" and the text. A "|" in a text stands for a line break.
//
// Captions in forms may refer to a numbered text: "%" + number, optionally
// followed by "|" and a default text that only the form designer shows.
// A number part ending in "." asks for a dot leader up to 80 characters.
// The translate functions replace such references with the texts.
//
// One object per program run, owned by the program state; a text looked up
// before the file is loaded finds nothing.
class LanguageTexts {
public:
    // Header-data role under which a table column may keep its pick list
    // (a QStringList); translateDBGrid translates it with the title.
    static constexpr int PickListRole = Qt::UserRole + 0x4c47;

    // Reads the language file (Windows-1252 or UTF-8, any line ends) and
    // remembers its path. A file that does not exist or cannot be read
    // leaves the texts empty and gives false, with the error message in
    // *errorText; the start-up shows it and stops there.
    bool load(const QString& path, QString* errorText = nullptr);
    // The entries of a language file's text, as load reads them.
    void loadText(const QString& text);

    // The path the texts were loaded from; empty before load.
    const QString& fileName() const { return fileName_; }
    // How many numbers have an entry.
    int count() const { return int(entries_.size()); }

    // Text number `number`, or the missing-text marker when there is no
    // entry or its text is empty.
    QString textById(int number) const;
    // The entry's text with every "|" made a line break; true when that text
    // is not empty.
    bool lookupText(int number, QString* text) const;
    // "** Missing text ** - " + number.
    static QString missingText(int number);

    // A caption that refers to a numbered text becomes that text (with the
    // dot leader when asked for); any other caption comes back unchanged,
    // so does a reference whose number part is not a decimal number
    // ("%", "%abc").
    QString translateCaption(const QString& caption) const;
    // Each item through translateCaption, in place.
    void translateStrings(QStringList& items) const;
    // A ";"-separated list (a Boolean field's true and false texts): each
    // piece through translateCaption, joined again with ";".
    QString translateList(const QString& text) const;

    // A data grid: every column title of the model's horizontal header (and
    // its tool tip) through translateCaption, every column pick list kept
    // under PickListRole through translateStrings.
    void translateDBGrid(QAbstractItemModel* model) const;
    void translateDBGrid(QAbstractItemView* view) const;

    // Every widget, action and menu below `owner`, however deeply nested:
    // texts and titles of labels, buttons, check and radio boxes, group
    // boxes, tabs, tool boxes, actions and menus, tool tips and accessible
    // names, items of combo boxes, list widgets and trees, and the column
    // titles of item views.
    void translateComponents(QObject* owner) const;
    // The form's window title, then translateComponents of the form.
    void translateForm(QWidget* form) const;

private:
    QHash<QString, QString> entries_;
    QString fileName_;
};

// The sixteen payment terms of the language file, texts 1331 to 1346, in
// the order of their numbers (the index a customer or order keeps).
QStringList paymentTermTexts(const LanguageTexts& texts);

// Installs Qt's own Danish translation ("qtbase_da" from Qt's translation
// folder) for the toolkit's texts: standard buttons, file and print
// dialogs, context menus. False when it is not installed on this machine;
// the program then runs with the toolkit's English texts.
bool installToolkitTranslation(QCoreApplication* app);

} // namespace vardolin
