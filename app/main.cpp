#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vardolin 2.19"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vardolin"));
    window.show();
    return QApplication::exec();
}
