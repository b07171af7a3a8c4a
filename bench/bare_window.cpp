// Shows one empty window and ends: what any Qt program pays to start.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(800, 572);
    window.show();
    QApplication::processEvents();
    return 0;
}
