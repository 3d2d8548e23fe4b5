#pragma once

#include "shell/Database.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QStatusBar;

namespace vardolin {

// What the status bar says while the window waits for a connection.
inline const QString mainDatabaseWaitText = QStringLiteral("Venter på databasen …");
inline const QString webShopWaitText = QStringLiteral("Venter på webshoppens database …");

// The sign that the window waits for the database: while a statement of a
// watched connection runs on the window's thread, the busy cursor shows and
// the status bar says what the window waits for, both at once (the status
// bar is painted before the statement goes to the server, since the window
// paints nothing more until it has its answer). The sign stays through the
// statements that follow one another in the same action, and goes as soon as
// the window takes input again. A busy cursor set by others stays theirs.
class DatabaseWaitSign final : public QObject {
    Q_OBJECT
public:
    explicit DatabaseWaitSign(QStatusBar* statusBar, QObject* parent = nullptr);
    ~DatabaseWaitSign() override;

    // The connection's waits show the sign with `text`. The sign outlives
    // the connection, or the connection is watched by another first.
    void watch(Database& db, const QString& text);

    bool isShown() const { return cursorSet_; }

private:
    class Watcher;
    void begin(const QString& text);
    void end();
    void takeDown();

    QPointer<QStatusBar> statusBar_;
    std::vector<std::unique_ptr<Watcher>> watchers_;
    int waits_ = 0;
    bool cursorSet_ = false;
    QString shownText_;
    bool takeDownQueued_ = false;
};

} // namespace vardolin
