#include "toolkit/toolkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStringListModel>
#include <QStyle>
#include <QTextCharFormat>
#include <QToolTip>
#include <QTranslator>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <tuple>
#include <utility>

#include "toolkit/toolkit_internal.h"
#include "toolkit/widgets.h"

namespace soravel {

namespace {

std::map<std::string, FormDef> forms;
std::map<std::tuple<std::string, std::string, Event>, std::function<void(int)>> handlers;
std::map<std::tuple<std::string, std::string, std::string>, std::function<void()>> menuHandlers;
std::map<std::pair<std::string, std::string>, std::function<void()>> keyHandlers;  // window, keys
int zoomPercent = 100;
std::map<std::string, QPointer<Window>> windows;
std::function<void(const std::string&, const std::function<void()>&)> handlerScope;
std::string mainWindowId;         // the window loaded without a parent: closing it ends the program
std::atomic<bool> ended = false;  // read by postToGuiThread on any thread
std::vector<std::function<void()>> endSteps;
bool closeRefused = false;  // set by a Closing handler through keepWindowOpen
std::string dispatching;    // the window whose handler runs

// Runs a handler of `window` in the window's scope, then lets every tree show
// what the handler added.
// A handler that throws has not done its work: whatever it began to write
// was rolled back on the way out, and the reader is told; nothing passes on
// into the toolkit's event loop.
void dispatch(const std::string& window, const std::function<void()>& work) {
    if (ended) return;
    const std::string outer = std::exchange(dispatching, window);
    try {
        if (handlerScope) {
            handlerScope(window, work);
        } else {
            work();
        }
    } catch (...) {
        messageBox(kUnexpectedFailure, MessageKind::Error, "错误");
    }
    dispatching = outer;
    for (const auto& [id, w] : windows) {
        if (w) {
            for (CategoryTree* tree : w->trees()) tree->sync();
        }
    }
}

// Fusion with the boxes of check boxes and choices as large as the zoom
// makes the letters beside them.
class ZoomedStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int pixels = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
                return zoomed(pixels);
            default:
                return pixels;
        }
    }
};

}  // namespace

// --- shared with the rest of the toolkit and the driver support ---------------

QWidget* dialogOwner() {
    for (const std::string& id : {dispatching, mainWindowId}) {
        if (QWidget* window = findWindow(id); window && window->isVisible()) return window;
    }
    return QApplication::activeWindow();
}

void raise(const std::string& window, const std::string& control, Event event, int argument) {
    auto it = handlers.find({window, control, event});
    if (it == handlers.end()) return;
    auto handler = it->second;  // the handler may rebind or close the window
    dispatch(window, [&] { handler(argument); });
}

void runMenuHandler(const std::string& window, const std::string& menu, const std::string& item) {
    auto it = menuHandlers.find({window, menu, item});
    if (it == menuHandlers.end()) return;
    auto handler = it->second;
    dispatch(window, handler);
}

std::vector<std::string> boundKeys(const std::string& window) {
    std::vector<std::string> keys;
    for (const auto& [key, handler] : keyHandlers) {
        if (key.first == window) keys.push_back(key.second);
    }
    return keys;
}

void runKeyHandler(const std::string& window, const std::string& keys) {
    auto it = keyHandlers.find({window, keys});
    if (it == keyHandlers.end()) return;
    auto handler = it->second;
    dispatch(window, handler);
}

int zoomed(int pixels) {
    return int(std::lround(pixels * zoomPercent / 100.0));
}

Window* findWindow(const std::string& window) {
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second.data();
}

QWidget* findControl(const std::string& window, const std::string& control) {
    Window* w = findWindow(window);
    return w ? w->control(control) : nullptr;
}

std::vector<std::string> openWindowIds() {
    std::vector<std::string> ids;
    for (const auto& [id, w] : windows) {
        if (w) ids.push_back(id);
    }
    return ids;
}

void runMenuItem(const std::string& window, const std::string& menu, const std::string& item) {
    Window* w = findWindow(window);
    if (QAction* action = w ? w->menuItem(menu, item) : nullptr) action->trigger();
}

void applyProgramLook() {
    QApplication::setStyle(new ZoomedStyle(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(zoomed(kLetterPixels));
    QApplication::setFont(font);
    // Qt's own dialogs, context menus and standard buttons speak Chinese too;
    // without the translations installed they stay in English.
    static QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
    }
    // The focus is always seen, in every window and dialog. The ring lives
    // beside the control it surrounds and goes with its window.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        static QPointer<FocusRing> ring;
        if (!ring) ring = new FocusRing;
        ring->setWidget(now);
    });
}

// --- windows and events -----------------------------------------------------

void setHandlerScope(std::function<void(const std::string& window, const std::function<void()>& handler)> scope) {
    handlerScope = std::move(scope);
}

void registerForm(const FormDef& form) {
    forms[form.id] = form;
}

// A binding to a name no registered form defines is a misspelt name, whose
// handler would never run: the program stops at once and names it.
void refuseUnknown(const std::string& what) {
    std::fprintf(stderr, "soravel: binding to an unknown %s\n", what.c_str());
    std::abort();
}

const FormDef& registeredForm(const std::string& window) {
    auto it = forms.find(window);
    if (it == forms.end()) refuseUnknown("window \"" + window + "\"");
    return it->second;
}

void bindEvent(const std::string& window, const std::string& control, Event event, std::function<void(int)> handler) {
    const FormDef& form = registeredForm(window);
    if (!control.empty() && std::none_of(form.controls.begin(), form.controls.end(),
                                         [&](const ControlDef& c) { return c.name == control; })) {
        refuseUnknown("control \"" + control + "\" of window \"" + window + "\"");
    }
    handlers[{window, control, event}] = std::move(handler);
}

void bindMenu(const std::string& window, const std::string& menu, const std::string& item,
              std::function<void()> handler) {
    const FormDef& form = registeredForm(window);
    if (std::none_of(form.menus.begin(), form.menus.end(), [&](const MenuDef& m) {
            return m.title == menu && std::find(m.items.begin(), m.items.end(), item) != m.items.end();
        })) {
        refuseUnknown("menu item \"" + menu + "/" + item + "\" of window \"" + window + "\"");
    }
    menuHandlers[{window, menu, item}] = std::move(handler);
}

void bindKey(const std::string& window, const std::string& keys, std::function<void()> handler) {
    registeredForm(window);
    keyHandlers[{window, keys}] = std::move(handler);
}

void setMenuItemText(const std::string& window, const std::string& menu, const std::string& item,
                     const std::string& value) {
    Window* w = findWindow(window);
    if (QAction* action = w ? w->menuItem(menu, item) : nullptr) action->setText(q(value));
}

void setMenuItemDisabled(const std::string& window, const std::string& menu, const std::string& item, bool disabled) {
    Window* w = findWindow(window);
    if (QAction* action = w ? w->menuItem(menu, item) : nullptr) action->setEnabled(!disabled);
}

void loadWindow(const std::string& window, const std::string& parent) {
    if (ended) return;
    if (Window* open = findWindow(window)) {
        open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto form = forms.find(window);
    if (form == forms.end()) return;
    Window* built = buildWindow(form->second, findWindow(parent));
    windows[window] = built;
    if (parent.empty()) mainWindowId = window;
    raise(window, "", Event::Created);
    if (findWindow(window) == built && !ended) built->show();
}

void keepWindowOpen() {
    closeRefused = true;
}

void closeWindow(const std::string& window) {
    Window* w = findWindow(window);
    if (!w || w->closing) return;
    closeRefused = false;
    raise(window, "", Event::Closing);
    if (std::exchange(closeRefused, false) || findWindow(window) != w || w->closing) return;
    w->closing = true;
    const bool mainWindow = window == mainWindowId;
    if (mainWindow) {
        // Owned windows go first, each through its own Destroyed event.
        for (const std::string& other : openWindowIds()) {
            if (other != window) closeWindow(other);
        }
    }
    raise(window, "", Event::Destroyed);
    windows.erase(window);
    w->hide();
    w->deleteLater();
    if (mainWindow) endProgram();
}

bool isWindowOpen(const std::string& window) {
    return findWindow(window) != nullptr;
}

WindowPlacement windowPlacement(const std::string& window) {
    Window* w = findWindow(window);
    if (!w) return {};
    // Positions are the frame's, sizes the window's own, as move() and resize() take them.
    const QPoint frame = w->geometry().topLeft() - w->pos();
    const QRect normal = w->isMaximized() ? w->normalGeometry() : w->geometry();
    return {normal.left() - frame.x(), normal.top() - frame.y(), normal.width(), normal.height(), w->isMaximized()};
}

void placeWindow(const std::string& window, const WindowPlacement& placement) {
    Window* w = findWindow(window);
    if (!w) return;
    QRect place(placement.left, placement.top, std::max(placement.width, w->minimumWidth()),
                std::max(placement.height, w->minimumHeight()));
    // The title bar must be within reach: some part of its top strip on a screen.
    const QRect titleBar(place.topLeft(), QSize(place.width(), 24));
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto reachable = std::find_if(screens.begin(), screens.end(), [&](QScreen* screen) {
        const QRect shared = screen->availableGeometry().intersected(titleBar);
        return shared.width() >= 48 && shared.height() >= 8;
    });
    if (!screens.isEmpty()) {
        const QRect area = (reachable != screens.end() ? *reachable : screens.first())->availableGeometry();
        if (reachable == screens.end()) place.moveTopLeft(area.topLeft());
        // A window larger than the screen's free area is fitted into it.
        if (place.width() > area.width() || place.height() > area.height()) {
            place.setSize(place.size().boundedTo(area.size()).expandedTo(w->minimumSize()));
            place.moveTopLeft(area.topLeft());
        }
    }
    w->resize(place.size());
    w->move(place.topLeft());
    if (placement.maximized) w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

void setZoom(int percent) {
    zoomPercent = percent;
    // Every window's letters, its menus' and the message boxes' follow the
    // program's; controls with letters of their own follow in applyZoom.
    QFont font = QApplication::font();
    font.setPixelSize(zoomed(kLetterPixels));
    QApplication::setFont(font);
    QToolTip::setFont(font);
    for (const auto& [id, w] : windows) {
        if (w) applyZoom(w);
    }
}

int zoom() {
    return zoomPercent;
}

int splitPosition(const std::string& window) {
    Window* w = findWindow(window);
    return w ? w->splitPosition() : 0;
}

void setSplitPosition(const std::string& window, int position) {
    if (Window* w = findWindow(window)) w->setSplitPosition(position);
}

bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int runMessageLoop(int argc, char** argv, const std::function<void()>& startup) {
    if (!displayAvailable()) {
        std::fputs(
            "没有找到图形显示，无法打开 Soravel 的窗口。\n"
            "No graphical display was found. Run Soravel on a virtual display: xvfb-run -a soravel\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    applyProgramLook();
    startup();
    const int status = ended ? 0 : QApplication::exec();
    endProgram();  // the steps run while the toolkit still lives
    return status;
}

void endProgram() {
    ended = true;
    QCoreApplication::exit(0);
    // Each step once, the last registered first, as objects end.
    while (!endSteps.empty()) {
        const std::function<void()> step = std::move(endSteps.back());
        endSteps.pop_back();
        step();
    }
}

void atProgramEnd(std::function<void()> step) {
    endSteps.push_back(std::move(step));
}

void postToGuiThread(std::function<void()> work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (ended || !application) return;
    QMetaObject::invokeMethod(
        application, [work = std::move(work)] { dispatch(mainWindowId, work); }, Qt::QueuedConnection);
}

bool programEnded() {
    return ended;
}

}  // namespace soravel
