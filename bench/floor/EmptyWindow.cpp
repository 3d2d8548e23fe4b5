// The floor of the start-up benchmark: a new process with an empty Qt window
// holding a table, painted, that then says so on standard output and ends,
// as the program does when VARDOLIN_QUIT_WHEN_SHOWN is set.
#include <QApplication>
#include <QMainWindow>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* table = new QTableWidget(0, 12, &window);
    window.setCentralWidget(table);
    window.resize(1100, 750);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        window.repaint();
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}
