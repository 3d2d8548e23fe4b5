/*
 * Keeps a non-modal plain-text editor in step with a note string that the caller owns and passes
 * by reference. Each edit is written straight back into that string, and each showing loads the
 * string into the editor again. The refreshing_ flag stops that load from being written back as an
 * edit.
 */
#include "orders/PackingSlipNoteDialog.h"

#include "masterdata/LabelledField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vardolin {

PackingSlipNoteDialog::PackingSlipNoteDialog(QString& note, QWidget* parent)
    : QDialog(parent)
    , note_(note)
{
    setObjectName(QStringLiteral("PackingSlipNoteDialog"));
    setWindowTitle(QStringLiteral("Kunde info"));
    setModal(false);
    resize(480, 320);
    text_ = new QTextEdit(this);
    text_->setAcceptRichText(false);
    auto* save = new QPushButton(QStringLiteral("Gem"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelFor(QStringLiteral("PakkeSeddel tekst "), text_));
    layout->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    layout->addLayout(buttons);
    connect(text_, &QTextEdit::textChanged, this, [this] {
        // textChanged also fires when refresh() sets the text, so the flag keeps that load from
        // echoing back into the note.
        if (!refreshing_)
            note_ = text_->toPlainText();
    });
    connect(save, &QPushButton::clicked, this, &QDialog::close);
}

void PackingSlipNoteDialog::refresh()
{
    refreshing_ = true;
    // Comparing first leaves the editor and its cursor alone when the note already matches.
    if (text_->toPlainText() != note_)
        text_->setPlainText(note_);
    refreshing_ = false;
}

void PackingSlipNoteDialog::showEvent(QShowEvent* event)
{
    refresh();
    QDialog::showEvent(event);
}

} // namespace vardolin
