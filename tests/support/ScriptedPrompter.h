#pragma once

#include "shell/Prompter.h"

#include <QList>
#include <QString>

#include <deque>

namespace vardolin::test {

// Answers questions from a script and records everything it was shown.
class ScriptedPrompter final : public Prompter {
public:
    enum class Kind { Question, Information, Warning, Error };
    struct Shown {
        Kind kind;
        QString caption;
        QString text;
    };

    // The answers to the next questions, in order. A question without a
    // scripted answer fails the test and is answered No.
    void answer(std::initializer_list<bool> answers);

    bool askYesNo(const QString& caption, const QString& text) override;
    void information(const QString& caption, const QString& text) override;
    void warning(const QString& caption, const QString& text) override;
    void error(const QString& caption, const QString& text) override;

    const QList<Shown>& shown() const { return shown_; }
    int count(Kind kind) const;
    bool unusedAnswers() const { return !answers_.empty(); }
    void clear() { shown_.clear(); answers_.clear(); }

private:
    std::deque<bool> answers_;
    QList<Shown> shown_;
};

} // namespace vardolin::test
