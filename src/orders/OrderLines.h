#pragma once

#include "orders/WorkLines.h"
#include "shell/AppState.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;
struct OrderEntry;

// ---------------------------------------------------------------------------
// The line list: what the order screen (and the earlier-orders preview)
// shows of the work lines. Built from values only, so that any list view can
// show it.

// One row of the line list. Headings and text lines fill only the name.
struct LineListRow {
    qint64 lineId = 0;  // the work line's ID
    QString number;     // "Nr": empty for headings and text lines
    QString name;       // "Navn"
    QString quantity;   // "antal", with its "M   " / "K   " prefix
    QString price;      // "pris"
    QString discount;   // "R/T"
    QString total;      // "total"
};

// A reference item's line that shows the tallied quantity: the quantity
// must be written to the work line.
struct ReferenceSum {
    qint64 lineId = 0;
    QString quantity;
};

struct LineList {
    QList<LineListRow> rows;
    // The lines whose stored quantity differs from the tally they follow.
    QList<ReferenceSum> referenceSums;
};

// Whether a work line has a row in the list: never driving lines, package
// members and type 7; text lines only with their show flag "1".
bool isListed(const WorkLine& line);

// "M   " for a typed reference quantity (status "1"), else "K   " for a
// line that follows the cover count, else nothing.
QString quantityPrefix(const WorkLine& line);

// The rows of the list, in the order of the lines. A reference item's line
// with status "0" shows the tallied quantity of its item.
LineList buildLineList(const QList<WorkLine>& lines, const QList<AppState::ReferenceTally>& tally);

// The tally row of an item (exact item number); null when it has none.
AppState::ReferenceTally* tallyRow(QList<AppState::ReferenceTally>& tally, const QString& itemNumber);

// ---------------------------------------------------------------------------
// Packages on the order. A head line carries group + "-P*" + package
// number; each member of the package is a hidden line (type 19) of the
// member item with per-package quantity × the head's quantity.

struct PackageMember {
    QString itemNumber;   // pakkevare.nr
    double perPackage = 0; // pakkevare.antal
};
// The members of packages, by package number.
using PackageDefinitions = QHash<QString, QList<PackageMember>>;

// The package number of a head line; nothing for any other line.
std::optional<QString> packageNumberOfHead(const WorkLine& line);

// The members of the packages whose heads are among `lines`.
PackageDefinitions loadPackageDefinitions(Database& db, const QList<WorkLine>& lines);

// A member line of a head on the order.
struct MemberLine {
    qint64 lineId = 0;
    double perPackage = 0;
};

// Which member lines belong to which head (by the head's line ID). A head
// takes, for each member of its package, an unclaimed member line of that
// item whose quantity is per-package × its own quantity; where no such line
// is left (the package changed since it was ordered), any unclaimed line of
// the item. Two packages sharing a member item thus each keep their own line.
QHash<qint64, QList<MemberLine>> packageMemberLines(const QList<WorkLine>& lines,
                                                    const PackageDefinitions& packages);

// ---------------------------------------------------------------------------
// Editing one line ("Ret vare").

// The edit dialog's fields.
struct LineEditForm {
    QString itemNumber; // "Vnr"
    QString text;       // the line's text
    QString quantity;   // "Antal"
    QString price;      // "Pris"
    QString discount;   // "Rabat": an amount or a percentage
    QString forecast;   // "Forcast": free units over the period, or "???"
    QString orderText;  // "OrdreTekst": the "-a" line's text
    QString followText; // "FølgeTekst": the "-b" line's text
    bool covers = false; // "Kuvert"
};

// How the edit was confirmed: the "OK" button closes the dialog whatever
// happened; Enter closes it only once the line was saved.
enum class LineEditKey { OkButton, Enter };

enum class LineEditResult {
    Saved,
    // A message was shown or the shortage question answered No.
    NotSaved,
    // The package editor's mode: nothing is written.
    PackageMode,
};

// One showing of the edit dialog for one work line.
class LineEditSession {
public:
    LineEditSession(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts, WorkLine line,
                    LineEditForm form, double quantityBefore);

    const WorkLine& line() const { return line_; }
    LineEditForm& form() { return form_; }
    const LineEditForm& form() const { return form_; }

    // The quantity was changed while the dialog shows: a reference item's
    // quantity is then typed and stays.
    void quantityTyped();
    // Checks the fields (normalising them in the form) and writes the line,
    // its text lines (OK only) and its package members in one transaction;
    // the tally follows after the commit. Throws DbError when a statement
    // fails; nothing is then written.
    LineEditResult save(LineEditKey key);
    // Whether the dialog closes after save() gave `result`.
    static bool closes(LineEditResult result, LineEditKey key);
    // The dialog closed.
    void closed();

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    WorkLine line_;
    LineEditForm form_;
    double quantityBefore_;         // antalfor
    bool tallied_ = false;          // kort: the tally was adjusted in this showing
    bool referenceTyped_ = false;   // opvaskret
};

// ---------------------------------------------------------------------------
// The rules of the line list: rebuild, edit, delete and the cover count,
// on this workstation's work lines.
class OrderLines {
public:
    OrderLines(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts);

    // This workstation's work lines in the order the screen lists them.
    QList<WorkLine> workLines();

    // The rows of the list; the tallied quantities of reference items are
    // written to their lines first, in one transaction.
    QList<LineListRow> listRows();
    // The same from the work lines just read (workLines()): a tallied
    // quantity written to a line is written to `lines` too.
    QList<LineListRow> listRows(QList<WorkLine>& lines);

    enum class EditCheck { Allowed, WebOrder, NoUseDate };
    // Whether lines may be edited: not in a web order ("Du kan ikke rette i
    // en webordre, før det er en ordre"), not without a use date ("Mangler
    // dato"; the caller puts the focus in the use date).
    EditCheck mayEdit(const QString& useDate);

    // The edit of one line: its fields, its text lines and the units free
    // for the order. Nothing for a group heading or a line that is gone.
    std::optional<LineEditSession> openLine(qint64 lineId, const OrderEntry& entry);

    // Deletes a line after the confirmation, with its text lines and, for a
    // package head, its members; the tally loses the line's quantity. False
    // when nothing was deleted. Throws DbError when a statement fails;
    // nothing is then deleted.
    bool deleteLine(qint64 lineId);

    // The cover count changed: every line that follows it gets the count,
    // package heads among them rescale their members, and the tally follows.
    // False when nothing changed (blank count, or no line to change).
    bool coversChanged(const QString& covers);

private:
    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
};

} // namespace vardolin
