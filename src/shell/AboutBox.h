#pragma once

#include <QDialog>
#include <QString>

namespace vardolin {

struct AppState;

// The about box's lines: the server and database of the settings file (also
// when the connection failed at start), the program file's version, the
// program's title, the copyright and the comment.
struct AboutTexts {
    QString server;      // "IP = <server>  DB = <database>"
    QString version;     // "Version : <version>"
    QString productName; // "Product Name : <title>"
    QString copyright;
    QString comments;    // "Comments : Make the most of your system."
};

AboutTexts aboutTexts(const AppState& state);

// "About": the lines above, the program's icon and "OK".
class AboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(const AppState& state, QWidget* parent = nullptr);
};

} // namespace vardolin
