#pragma once

#include <QString>

class QWidget;

namespace vardolin {

// Every question and message the program puts to the user goes through this
// interface, so that rules can be tested with a scripted prompter.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A Yes/No question with a question icon; true on Yes.
    virtual bool askYesNo(const QString& caption, const QString& text) = 0;
    // A Yes/No question with the stop (critical) icon, for a warning the
    // user may still override; true on Yes.
    virtual bool askYesNoStop(const QString& caption, const QString& text) { return askYesNo(caption, text); }
    virtual void information(const QString& caption, const QString& text) = 0;
    virtual void warning(const QString& caption, const QString& text) = 0;
    virtual void error(const QString& caption, const QString& text) = 0;
    // The confirmation dialog: a caption, two lines of text, "Ok" and
    // "Afbryd"; true on "Ok", false on "Afbryd" or a closed window. With
    // `defaultOk` "Ok" has the focus as it opens, else "Afbryd".
    virtual bool confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                         bool defaultOk) = 0;
};

// The prompter of the running program: modal message boxes over a parent window.
class MessageBoxPrompter final : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    bool askYesNo(const QString& caption, const QString& text) override;
    bool askYesNoStop(const QString& caption, const QString& text) override;
    void information(const QString& caption, const QString& text) override;
    void warning(const QString& caption, const QString& text) override;
    void error(const QString& caption, const QString& text) override;
    bool confirm(const QString& caption, const QString& firstLine, const QString& secondLine,
                 bool defaultOk) override;

private:
    QWidget* parent_;
};

} // namespace vardolin
