/*
 * Builds the modal delete-confirmation dialog once, and prepare refills its caption and lines
 * before each exec. On show the dialog is resized, centred and focused. Its results are the class
 * constants: the buttons give Ok or Cancel, and reject also gives Cancel. Left and Right move the
 * focus between the two buttons, and Enter presses whichever one has it.
 */
#include "shell/ConfirmDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace vardolin {

ConfirmDialog::ConfirmDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ConfirmDialog"));
    // A default caption, which prepare replaces.
    setWindowTitle(QStringLiteral("Du er ved at slette en varelinie"));
    setModal(true);

    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    first_ = new QLabel(this);
    second_ = new QLabel(this);
    for (QLabel* label : {first_, second_}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // PlainText stops caller text from being read as rich text. The minimum width keeps word
        // wrap from squeezing the labels narrow.
        label->setMinimumWidth(280);
    }
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    cancel_ = new QPushButton(QStringLiteral("Afbryd"), this);
    // Enter presses the button that has the focus, never a fixed default.
    for (QPushButton* button : {ok_, cancel_}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }
    connect(ok_, &QPushButton::clicked, this, [this] { done(Ok); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(Cancel); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(first_, 0, 1);
    grid->addWidget(second_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // SetFixedSize makes the dialog take its layout's size hint. It therefore grows or shrinks to
    // fit the lines that prepare sets.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void ConfirmDialog::prepare(const QString& caption, const QString& firstLine, const QString& secondLine,
                            bool defaultOk)
{
    setWindowTitle(caption);
    first_->setText(firstLine);
    second_->setText(secondLine);
    // An empty second line is hidden, so no blank row is left under the first.
    second_->setVisible(!secondLine.isEmpty());
    defaultOk_ = defaultOk;
}

void ConfirmDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is resized on every show because prepare may have changed the text. Its frame is
    // then centred on the primary screen's available area, which leaves out areas reserved by
    // panels.
    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    (defaultOk_ ? ok_ : cancel_)->setFocus(Qt::OtherFocusReason);
}

void ConfirmDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left) {
        ok_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (event->key() == Qt::Key_Right) {
        cancel_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::keyPressEvent(event);
}

void ConfirmDialog::reject()
{
    done(Cancel);
}

} // namespace vardolin
