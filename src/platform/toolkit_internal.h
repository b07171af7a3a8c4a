// Between the toolkit and the driver support; both see Qt.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QUrl;
class QWidget;

namespace soravel {

class Window;

Window* findWindow(const std::string& window);
QWidget* findControl(const std::string& window, const std::string& control);
std::vector<std::string> openWindowIds();
void runMenuItem(const std::string& window, const std::string& menu, const std::string& item);
void applyProgramLook();
// A letter size of the forms in pixels at the reading zoom.
int zoomed(int pixels);
// Opens a mailto: or web address with the desktop's handler, or tells the launch hook.
void openAddress(const QUrl& url);

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace soravel
