#pragma once

#include <QWidget>

#include <string>

namespace tq5 {

// What the window and web-view facilities need from the main window.
class ShellWindow {
public:
    virtual ~ShellWindow() = default;
    virtual std::string label() const = 0;
    virtual QWidget& nativeWindow() = 0;
    virtual QWidget& webViewWidget() = 0;
    virtual void toggleDeveloperTools() = 0;
};

}  // namespace tq5
