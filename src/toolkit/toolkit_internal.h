// Between the parts of the toolkit and the driver support; all see Qt.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/toolkit.h"

class QUrl;
class QWidget;

namespace soravel {

class Window;

// Runs what the program bound to an event, menu item or keys of a window, as
// every handler runs.
void raise(const std::string& window, const std::string& control, Event event, int argument = 0);
void runMenuHandler(const std::string& window, const std::string& menu, const std::string& item);
void runKeyHandler(const std::string& window, const std::string& keys);
// The keys bound in a window.
std::vector<std::string> boundKeys(const std::string& window);

// A window built from its form, owned by `owner`.
Window* buildWindow(const FormDef& form, QWidget* owner);
// Gives the window's zooming controls the zoom's letters and places its
// controls anew.
void applyZoom(Window* window);

Window* findWindow(const std::string& window);
// The window a dialog opens over, centred: the one whose handler asks, else
// the main window.
QWidget* dialogOwner();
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
