#pragma once

#include "shell/Prompter.h"

#include <QString>

namespace vardolin::bench {

// Answers No to every question and shows nothing, keeping the first message
// it was given: a benchmark that expects none can tell that its run did not go
// as it should.
class BenchPrompter final : public Prompter {
public:
    bool askYesNo(const QString&, const QString& text) override { return shown(text), false; }
    void information(const QString&, const QString& text) override { shown(text); }
    void warning(const QString&, const QString& text) override { shown(text); }
    void error(const QString&, const QString& text) override { shown(text); }
    bool confirm(const QString&, const QString& firstLine, const QString&, bool) override
    {
        return shown(firstLine), false;
    }

    QString firstMessage;

private:
    void shown(const QString& text)
    {
        if (firstMessage.isEmpty())
            firstMessage = text;
    }
};

} // namespace vardolin::bench
