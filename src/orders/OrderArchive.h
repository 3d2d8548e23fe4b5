#pragma once

#include "shell/AppState.h"

#include <QString>

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;

// How a delete from a list ended.
enum class ArchiveOutcome {
    // The document was archived and deleted, its reservations given back.
    Deleted,
    // The user answered "Afbryd": nothing changed.
    Cancelled,
    // The document was gone already (another workstation deleted it):
    // nothing changed.
    Gone,
};

// The confirmation a list asks before it deletes a document: caption and
// first line by the list ("Slet ordre" / "Skal ordren slettes", ...).
struct DeleteQuestion {
    QString caption;
    QString firstLine;
};
DeleteQuestion deleteQuestion(const LanguageTexts& texts, OrderListKind kind);

// Archives and deletes the document with this ID (a mainordre row) in one
// transaction: the head is locked, copied into akivmain and its lines into
// akivordre (both marked slettet "1"), what the document holds of the
// forecast and the stock is given back, and head and lines are deleted.
//
// Given back by the rule the save took it, read from the stored document:
// a credit note (status 6 or 8) gives nothing; any other document gives each
// reserving line's quantity back to its item on every day of the period its
// stored delivery and return dates make against the forecast base (nothing
// when that period lies outside the forecast), and each sale line's quantity
// back to the item's stock, which moves the item's forecast row by as much on
// every day.
//
// Throws DbError when a statement fails; nothing is then changed.
ArchiveOutcome archiveAndDeleteDocument(Database& db, qint64 id);

// The statements that copy a document into the archive: its head by its ID,
// then its lines by its order number (one bound value each).
QString archiveHeadStatement();
QString archiveLinesStatement();

// The delete of a list's selected document: asks first (with the list's
// texts), then archiveAndDeleteDocument. Throws DbError as that does.
ArchiveOutcome deleteListedDocument(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                    OrderListKind kind, qint64 id);

} // namespace vardolin
