// Shows one window with one Chinese label and ends: what any Qt program with
// a Chinese face pays to start, its font included.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    QWidget window;
    window.resize(800, 572);
    QLabel label(QStringLiteral("家庭食疗数据库"), &window);
    label.move(20, 20);
    window.show();
    QApplication::processEvents();
    return 0;
}
