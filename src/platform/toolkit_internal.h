// Between the toolkit and the driver support; both see Qt.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace soravel {

class Window;

Window* findWindow(const std::string& window);
QWidget* findControl(const std::string& window, const std::string& control);
std::vector<std::string> openWindowIds();
void runMenuItem(const std::string& window, const std::string& menu, const std::string& item);
void applyProgramLook();

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace soravel
