/*
 * Checks at startup whether OpenGL is backed by a hardware driver and, if not, switches Qt Quick
 * to its software renderer. It probes by making a short-lived OpenGL context on an offscreen
 * surface, reads its renderer name, and compares that name against a list of known CPU
 * rasterisers.
 */
#include "app/web_view_compositing.h"

#include <QByteArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <array>
#include <cstdio>

namespace tq5 {
namespace {

// Renderer names of OpenGL drivers that rasterise on the CPU.
constexpr std::array<const char*, 4> kSoftwareRenderers = {"llvmpipe", "softpipe", "software rasterizer", "swrast"};

// The OpenGL renderer's name, empty when no OpenGL context can be made.
QByteArray openGlRenderer() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    // An offscreen surface lets the context be made current without any window; if either step
    // fails, the empty name reports no OpenGL.
    if (!context.create() || !context.makeCurrent(&surface)) return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // The name is lowercased so that it can match the lowercase entries in kSoftwareRenderers.
    QByteArray renderer = name == nullptr ? QByteArray() : QByteArray(name).toLower();
    context.doneCurrent();
    return renderer;
}

bool isSoftwareRenderer(const QByteArray& renderer) {
    // No renderer name means no usable OpenGL at all, which is treated the same as a software one.
    if (renderer.isEmpty()) return true;
    for (const char* software : kSoftwareRenderers) {
        if (renderer.contains(software)) return true;
    }
    return false;
}

}  // namespace

void chooseWebViewCompositing() {
    const QByteArray renderer = openGlRenderer();
    // With a hardware renderer nothing is changed and Qt keeps its default graphics API.
    if (!isSoftwareRenderer(renderer)) return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    std::printf("⚠️ No hardware OpenGL (%s): the web view is composited in software\n",
                renderer.isEmpty() ? "none" : renderer.constData());
    std::fflush(stdout);
}

}  // namespace tq5
