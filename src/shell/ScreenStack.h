#pragma once

#include "shell/Screens.h"

#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace vardolin {

// A full-size screen with the caption bar the program's screens share: a
// caption (rich text allowed, so a numbered text can be set centred or in
// blue) above the screen's own body.
class ScreenPanel : public QWidget {
    Q_OBJECT
public:
    explicit ScreenPanel(const QString& caption = {}, QWidget* parent = nullptr);

    // The caption bar is hidden while the caption is empty. The bar is made
    // when the panel is first shown: most pages of the stack are never shown
    // in a run, and a caption bar, rich text above all, is not free to make.
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }

    // The area below the caption bar; a screen puts its layout here.
    QWidget* body() const { return body_; }
    // Puts a widget above what the screen laid out in its body, where that
    // layout is a vertical box (as the settings screen's is); otherwise the
    // widget is left where it is.
    void insertAtTop(QWidget* widget);

    // Caption markup as the program's screens use it.
    static QString centred(const QString& text);
    static QString blueCentred(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* captionLabel_ = nullptr;
    QWidget* body_;
    QString caption_;
};

// The stack of full-size screens in the main window's client area: one page
// per screen, of which at most one is visible, and an empty page for "all
// hidden". A screen's page is a placeholder until its subsystem puts its own
// widget in.
class ScreenStack final : public QStackedWidget {
    Q_OBJECT
public:
    explicit ScreenStack(QWidget* parent = nullptr);

    QWidget* screenWidget(Screen screen) const;
    // Puts `widget` in place of the screen's page and deletes the old page;
    // the stack owns `widget`. A visible screen stays visible.
    void setScreenWidget(Screen screen, QWidget* widget);

    void showScreen(Screen screen);
    // Shows the empty page: no screen is visible.
    void hideAll();
    std::optional<Screen> visibleScreen() const;

    // True while the screen's page is still the placeholder.
    bool isPlaceholder(Screen screen) const;

    // A screen built when it is first wanted: the first showScreen or
    // screenWidget of it runs `make`, which puts its widget in place.
    void setScreenMaker(Screen screen, std::function<void()> make);
    // Runs for every widget put in place from now on, so that a screen
    // built after the start's translation is translated as well.
    void setScreenMadeStep(std::function<void(Screen, QWidget*)> step);

    // Sized by the page on view alone: every screen's page is in the stack
    // from the start, and measuring the hidden ones would lay all of them
    // out each time the window is laid out.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void screenShown(vardolin::Screen screen);

private:
    void makeIfWanted(Screen screen) const;

    QWidget* blank_;
    std::map<Screen, QWidget*> pages_;
    std::map<Screen, bool> placeholder_;
    mutable std::map<Screen, std::function<void()>> makers_;
    std::function<void(Screen, QWidget*)> madeStep_;
};

} // namespace vardolin
