#pragma once

#include "shell/Prompter.h"
#include "support/QtPrinters.h"

#include <QList>
#include <QString>

#include <deque>

namespace vardolin::test {

// Answers questions from a script and records everything it was shown.
class ScriptedPrompter final : public Prompter {
public:
    enum class Kind { Question, Information, Warning, Error, Confirmation };
    struct Shown {
        Kind kind;
        QString caption;
        QString text;
        // A confirmation: "Ok" had the focus as it opened.
        bool defaultOk = false;
        // A question: asked with the stop icon.
        bool stopIcon = false;
    };

    // The answers to the next questions and confirmations, in order (true:
    // Yes or "Ok"). One without a scripted answer fails the test and is
    // answered No or "Afbryd". A confirmation is recorded with its two lines
    // joined by a line break.
    void answer(std::initializer_list<bool> answers);

    bool askYesNo(const QString& caption, const QString& text) override;
    bool askYesNoStop(const QString& caption, const QString& text) override;
    void information(const QString& caption, const QString& text) override;
    void warning(const QString& caption, const QString& text) override;
    void error(const QString& caption, const QString& text) override;
    bool confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                 bool defaultOk) override;

    const QList<Shown>& shown() const { return shown_; }
    int count(Kind kind) const;
    bool unusedAnswers() const { return !answers_.empty(); }
    void clear() { shown_.clear(); answers_.clear(); }

private:
    bool nextAnswer(const QString& caption, const QString& text);

    std::deque<bool> answers_;
    QList<Shown> shown_;
};

} // namespace vardolin::test
