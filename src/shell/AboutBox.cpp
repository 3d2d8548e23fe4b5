/*
 * Builds the about box's text lines from the shared program state and the program version. It lays
 * them out beside the program icon, with one OK button that accepts the dialog.
 */
#include "shell/AboutBox.h"

#include "platform/Version.h"
#include "shell/AppState.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vardolin {

AboutTexts aboutTexts(const AppState& state)
{
    return AboutTexts{
        QStringLiteral("IP = ") + state.dbServer + QStringLiteral("  DB = ") + state.dbName,
        QStringLiteral("Version : ") + fileVersionText(),
        QStringLiteral("Product Name : ") + state.programTitle,
        QStringLiteral("Copyright © Vardolin. Alle rettigheder forbeholdes."),
        QStringLiteral("Comments : Make the most of your system."),
    };
}

AboutBox::AboutBox(const AppState& state, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));
    setObjectName(QStringLiteral("AboutBox"));
    setModal(true);
    const AboutTexts texts = aboutTexts(state);

    auto* icon = new QLabel(this);
    // Falls back to the style's computer icon when the application has no window icon set.
    const QIcon programIcon = QApplication::windowIcon().isNull()
        ? style()->standardIcon(QStyle::SP_ComputerIcon)
        : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(48, 48));
    icon->setAccessibleName(QStringLiteral("Programikon"));

    auto* lines = new QVBoxLayout;
    // The display order differs from the struct order: the product name comes before the version.
    for (const QString& text : {texts.server, texts.productName, texts.version, texts.copyright, texts.comments}) {
        auto* label = new QLabel(text, this);
        // Mouse selection lets the user copy a line such as the server or the version.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(label);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(lines, 1);

    auto* buttons = new QDialogButtonBox(this);
    // The button is added with AcceptRole, so a click emits the box's accepted signal. That signal
    // is connected below to accept().
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    // As the default button, OK also answers Enter.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

} // namespace vardolin
