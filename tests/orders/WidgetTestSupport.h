#pragma once

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vardolin::test {

// The first child of `parent` of type T with this accessible name.
template <typename T>
T* byName(QWidget* parent, const QString& name)
{
    for (T* child : parent->findChildren<T*>()) {
        if (child->accessibleName() == name)
            return child;
    }
    return nullptr;
}

// The button of `parent` itself (not of a child) with this caption.
inline QPushButton* buttonNamed(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Runs `act` on the next modal dialog as soon as it shows.
inline void onNextModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(act);
            return;
        }
        act(modal);
    });
}

} // namespace vardolin::test
