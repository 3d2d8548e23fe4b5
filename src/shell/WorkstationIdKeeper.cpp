/*
 * Called now and then; it acts only once the WorkstationClaim no longer holds the id. It reads who
 * holds the lost id's lease and claims an id again. It then moves the gemvare rows that the order
 * screen shows from the lost id to the new one, stores the new id in state_ and warns the user.
 * When the database cannot be reached it warns once, through toldLost_, and the next call tries
 * again.
 */
#include "shell/WorkstationIdKeeper.h"

#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/WorkstationClaim.h"

#include <QScopedValueRollback>
#include <QStringList>

namespace vardolin {

namespace {

const QString caption = QStringLiteral("Arbejdsplads");

QString lossText(const QString& lost, const QString& takenBy)
{
    return QStringLiteral("Et andet program%2 har overtaget arbejdspladsens id %1, fordi dette program ikke har "
                          "kunnet forny sin ret til det i over et minut (programmet har stået stille, eller "
                          "forbindelsen til databasen har været afbrudt).\nDette program skriver ikke mere under %1.")
        .arg(lost, takenBy.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(takenBy));
}

} // namespace

WorkstationIdKeeper::WorkstationIdKeeper(WorkstationClaim& claim, Database& db, AppState& state,
                                         Prompter& prompter)
    : claim_(claim)
    , db_(db)
    , state_(state)
    , prompter_(prompter)
{
}

void WorkstationIdKeeper::check()
{
    // checking_ blocks a nested call while an earlier one is still running, for example while its
    // warning is on screen.
    if (checking_ || claim_.held())
        return;
    // The rollback resets checking_ on every way out, including the return in the catch and any
    // exception.
    const QScopedValueRollback busy(checking_, true);
    // The lost id is read first, because state_.workstationId is overwritten only after a
    // successful claim.
    const QString lost = state_.workstationId;
    QString takenBy;
    QString id;
    int moved = 0;
    const QList<qint64> shown = state_.shownWorkLineIds.value_or(QList<qint64>());
    try {
        // The holder is read before claiming again. When it reads empty, lossText leaves out the
        // parenthesis.
        takenBy = db_.scalar(QStringLiteral("SELECT indehaver FROM programlaas WHERE navn = ?"),
                             {WorkstationClaim::leaseName(lost)})
                      .toString();
        id = claim_.claimAgain();
        // The lines the order screen shows go along, by their keys: the
        // other program's own lines stay where they are.
        if (!shown.isEmpty()) {
            // One placeholder per shown key: three shown lines give "?,?,?" with the values {id,
            // lost, k1, k2, k3}.
            QStringList keys;
            QVariantList keyValues;
            for (qint64 key : shown) {
                keys << QStringLiteral("?");
                keyValues << key;
            }
            const QString inKeys = keys.join(QLatin1Char(','));
            // A new id moves only the shown rows that are still under the lost id, and moved
            // counts them. When the same id came back, nothing moves, and counting the rows that
            // are still there gives the same measure.
            if (id != lost)
                moved = db_.execAffected(
                    QStringLiteral("UPDATE gemvare SET pcnr = ? WHERE pcnr = ? AND ID IN (%1)").arg(inKeys),
                    QVariantList{id, lost} + keyValues);
            else
                moved = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = ? AND ID IN (%1)")
                                       .arg(inKeys),
                                   QVariantList{id} + keyValues)
                            .toInt();
        }
    } catch (const DbError&) {
        // The server cannot be reached: told once, and tried again at the
        // next check. The save refuses meanwhile.
        if (!toldLost_) {
            // This keeps the following failing checks silent; a successful claim sets it back to
            // false.
            toldLost_ = true;
            prompter_.warning(caption, lossText(lost, takenBy)
                                           + QStringLiteral("\nDet får et nyt id, så snart databasen kan nås igen; "
                                                            "indtil da kan ordren på skærmen ikke gemmes."));
        }
        // state_ keeps the lost id and claim_.held() stays false, so the next check tries again.
        return;
    }
    state_.workstationId = id;
    toldLost_ = false;
    QString text = lossText(lost, takenBy) + QStringLiteral(" Det arbejder nu videre som %1.").arg(id);
    // Fewer moved than shown means the other program deleted some lines. For example, 5 shown and
    // 3 moved gives "2 af de 5". With nothing shown, neither sentence is added.
    if (moved < shown.size())
        text += QStringLiteral("\n%1 af de %2 linjer, ordren på skærmen viser, er slettet af det andet program. "
                               "Ordren kan ikke gemmes, som den står: tryk Gem, så vises linjerne, som de er nu, "
                               "uden at noget gemmes. Tilføj de manglende linjer igen, og gem derefter.")
                    .arg(shown.size() - moved)
                    .arg(shown.size());
    else if (!shown.isEmpty())
        text += QStringLiteral("\nOrdren på skærmen er flyttet med, og ingen linjer er gået tabt.");
    prompter_.warning(caption, text);
}

} // namespace vardolin
