/*
 * Turns the main window into page operations. A table of argument-less queries is wrapped into
 * GUI-thread operations that each run their query against the window's native widget.
 * window.setSize adds bounds checks, and the webview operations report on the web view widget.
 * Every operation answers at once. Each one reads nativeWindow() or webViewWidget() when it is
 * called, not when it is built, so it follows whichever widget the ShellWindow returns at that
 * moment.
 */
#include "bridge/window_facility.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <utility>

namespace tq5 {
namespace {

using WindowQuery = std::function<Json(QWidget&)>;

Json sizeRecord(const QSize& size) { return Json{{"width", size.width()}, {"height", size.height()}}; }

Json positionRecord(const QPoint& point) { return Json{{"x", point.x()}, {"y", point.y()}}; }

Json monitorRecord(const QScreen* screen) {
    // A widget not on any screen, or the absence of a primary screen, yields JSON null instead of
    // a record.
    if (!screen) return nullptr;
    return Json{{"name", screen->name().toStdString()},
                {"size", sizeRecord(screen->geometry().size())},
                {"position", positionRecord(screen->geometry().topLeft())},
                {"scaleFactor", screen->devicePixelRatio()}};
}

Json allMonitors() {
    Json monitors = Json::array();
    // The list keeps the order of QGuiApplication::screens(), whose first entry is the primary
    // screen.
    for (const QScreen* screen : QGuiApplication::screens()) monitors.push_back(monitorRecord(screen));
    return monitors;
}

// Restores a maximized window and maximizes any other.
void toggleMaximize(QWidget& window) {
    if (window.isMaximized()) window.showNormal();
    else window.showMaximized();
}

// Operations without arguments that answer from the window.
const std::vector<std::pair<std::string, WindowQuery>>& windowQueries() {
    // Built once on first use. Inner values come from geometry(), the client area; outer values
    // come from frameGeometry(), which includes the frame. isDecorated is the absence of
    // FramelessWindowHint, and isResizable only compares the minimum and maximum sizes.
    // toggleMaximize sits in this table because it also takes no arguments, and it answers null.
    static const std::vector<std::pair<std::string, WindowQuery>> table = {
        {"window.innerSize", [](QWidget& w) { return sizeRecord(w.size()); }},
        {"window.outerSize", [](QWidget& w) { return sizeRecord(w.frameGeometry().size()); }},
        {"window.innerPosition", [](QWidget& w) { return positionRecord(w.geometry().topLeft()); }},
        {"window.outerPosition", [](QWidget& w) { return positionRecord(w.frameGeometry().topLeft()); }},
        {"window.scaleFactor", [](QWidget& w) { return Json(w.devicePixelRatioF()); }},
        {"window.currentMonitor", [](QWidget& w) { return monitorRecord(w.screen()); }},
        {"window.primaryMonitor", [](QWidget&) { return monitorRecord(QGuiApplication::primaryScreen()); }},
        {"window.availableMonitors", [](QWidget&) { return allMonitors(); }},
        {"window.isMaximized", [](QWidget& w) { return Json(w.isMaximized()); }},
        {"window.isMinimized", [](QWidget& w) { return Json(w.isMinimized()); }},
        {"window.isFullscreen", [](QWidget& w) { return Json(w.isFullScreen()); }},
        {"window.isFocused", [](QWidget& w) { return Json(w.isActiveWindow()); }},
        {"window.isVisible", [](QWidget& w) { return Json(w.isVisible()); }},
        {"window.isDecorated", [](QWidget& w) { return Json(!w.windowFlags().testFlag(Qt::FramelessWindowHint)); }},
        {"window.isResizable", [](QWidget& w) { return Json(w.minimumSize() != w.maximumSize()); }},
        {"window.title", [](QWidget& w) { return Json(w.windowTitle().toStdString()); }},
        {"window.toggleMaximize", [](QWidget& w) { toggleMaximize(w); return Json(); }},
    };
    return table;
}

// Shorthand for an operation that runs on the GUI thread and answers synchronously.
Operation onGui(std::string name, std::vector<ArgSpec> args, std::function<CommandOutcome(const Json&)> body) {
    return {std::move(name), std::move(args), RunsOn::GuiThread, answersAtOnce(std::move(body))};
}

}  // namespace

std::vector<Operation> windowOperations(ShellWindow& window) {
    std::vector<Operation> operations;
    for (const auto& [name, query] : windowQueries()) {
        // The window is captured by reference, so it must outlive every returned operation.
        operations.push_back(onGui(name, {}, [&window, query = query](const Json&) {
            return CommandOutcome::success(query(window.nativeWindow()));
        }));
    }
    operations.push_back(onGui("window.setSize", {{"width", ArgType::U32}, {"height", ArgType::U32}},
                               [&window](const Json& args) {
        const auto width = args["width"].get<std::uint32_t>();
        const auto height = args["height"].get<std::uint32_t>();
        constexpr std::uint32_t largest = 32767;  // the largest widget size Qt accepts
        // Zero is refused as well. For example, 40000 x 600 fails with "40000 x 600 is outside 1
        // to 32767" and the window keeps its size.
        if (width == 0 || height == 0 || width > largest || height > largest)
            return CommandOutcome::failure("Failed to set window size: " + std::to_string(width) + " x " +
                                           std::to_string(height) + " is outside 1 to 32767");
        // The casts to int cannot overflow, because both values are at most 32767 by this point.
        window.nativeWindow().resize(static_cast<int>(width), static_cast<int>(height));
        return CommandOutcome::success();
    }));
    return operations;
}

std::vector<Operation> webviewOperations(ShellWindow& window) {
    return {
        onGui("webview.getAll", {}, [&window](const Json&) {
            // There is a single web view, so the list has one entry, and both its label and
            // windowLabel are the window's label.
            return CommandOutcome::success(Json::array({Json{{"label", window.label()}, {"windowLabel", window.label()}}}));
        }),
        onGui("webview.position", {}, [&window](const Json&) {
            // Gives the web view's top-left corner in the window's coordinates. mapTo expects the
            // native window to be an ancestor of the web view widget.
            return CommandOutcome::success(positionRecord(window.webViewWidget().mapTo(&window.nativeWindow(), QPoint(0, 0))));
        }),
        onGui("webview.size", {}, [&window](const Json&) {
            return CommandOutcome::success(sizeRecord(window.webViewWidget().size()));
        }),
        onGui("webview.toggleDevtools", {}, [&window](const Json&) {
            // Toggling answers null whether the tools were opened or closed.
            window.toggleDeveloperTools();
            return CommandOutcome::success();
        }),
    };
}

}  // namespace tq5
