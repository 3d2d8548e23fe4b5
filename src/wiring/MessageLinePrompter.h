#pragma once

#include "shell/Prompter.h"

#include <cstdio>

namespace vardolin {

// Shows no box: each message becomes one line "message: <caption>: <text>"
// (line breaks in the text as " / ") on `out`, and every question is
// answered No. For a start timed from outside (VARDOLIN_QUIT_WHEN_SHOWN),
// which must not wait for a box that nobody answers.
class MessageLinePrompter final : public Prompter {
public:
    explicit MessageLinePrompter(std::FILE* out) : out_(out) {}

    bool askYesNo(const QString& caption, const QString& text) override;
    void information(const QString& caption, const QString& text) override;
    void warning(const QString& caption, const QString& text) override;
    void error(const QString& caption, const QString& text) override;
    bool confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                 bool defaultOk) override;

private:
    void write(const QString& caption, const QString& text);

    std::FILE* out_;
};

} // namespace vardolin
