/*
 * Implements a Prompter for tests that records every message it is asked to show in shown_ and
 * answers questions and confirmations from a queue filled by answer(). askYesNo, askYesNoStop and
 * confirm each take the front of that queue through nextAnswer, so answers must be scripted before
 * the code under test asks. information, warning and error only record.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace vardolin::test {

void ScriptedPrompter::answer(std::initializer_list<bool> answers)
{
    // Appends at the back, so a second call queues its answers behind any still unused from an
    // earlier one.
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

bool ScriptedPrompter::askYesNo(const QString& caption, const QString& text)
{
    shown_.append({Kind::Question, caption, text});
    return nextAnswer(caption, text);
}

bool ScriptedPrompter::askYesNoStop(const QString& caption, const QString& text)
{
    // By position these set defaultOk to false and stopIcon to true.
    shown_.append({Kind::Question, caption, text, false, true});
    return nextAnswer(caption, text);
}

bool ScriptedPrompter::confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                               bool defaultOk)
{
    // Joined into one string so a test can compare a confirmation's whole text at once.
    const QString text = firstLine + QLatin1Char('\n') + secondLine;
    shown_.append({Kind::Confirmation, caption, text, defaultOk});
    return nextAnswer(caption, text);
}

bool ScriptedPrompter::nextAnswer(const QString& caption, const QString& text)
{
    if (answers_.empty()) {
        // ADD_FAILURE does not stop the test; the question is then answered false, as No or
        // "Afbryd".
        ADD_FAILURE() << "Uventet spørgsmål: " << caption.toStdString() << ": " << text.toStdString();
        return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

void ScriptedPrompter::information(const QString& caption, const QString& text)
{
    shown_.append({Kind::Information, caption, text});
}

void ScriptedPrompter::warning(const QString& caption, const QString& text)
{
    shown_.append({Kind::Warning, caption, text});
}

void ScriptedPrompter::error(const QString& caption, const QString& text)
{
    shown_.append({Kind::Error, caption, text});
}

int ScriptedPrompter::count(Kind kind) const
{
    int n = 0;
    // Counts by scanning every recorded message.
    for (const Shown& s : shown_)
        n += s.kind == kind ? 1 : 0;
    return n;
}

} // namespace vardolin::test
