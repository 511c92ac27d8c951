#include "platform/windows/screencolormap.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "platform/windows/application.h"

namespace platform {

namespace {

// Set on the application once its windows take the screen's colormap.
constexpr const char* kInstalled = "platformScreenColormap";

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The window gets its screen's default colormap when it is drawn in that
// screen's visual; another visual (a see-through window's) needs the colormap
// Qt made for it.
void TakeScreenColormap(xcb_connection_t* connection, xcb_window_t window) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!attributes || !tree) return;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it)) {
        const xcb_screen_t* screen = it.data;
        if (screen->root != tree->root) continue;
        if (screen->root_visual != attributes->visual ||
            screen->default_colormap == attributes->colormap) {
            return;
        }
        const uint32_t colormap = screen->default_colormap;
        xcb_change_window_attributes(connection, window, XCB_CW_COLORMAP, &colormap);
        xcb_flush(connection);
        return;
    }
}

// A window is created before its Show event and mapped after it, so the
// colormap is in place before the window is first drawn.
class ScreenColormapOnShow : public QObject {
public:
    explicit ScreenColormapOnShow(xcb_connection_t* connection, QObject* parent)
        : QObject(parent), connection_(connection) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || widget->internalWinId() == 0) return false;
        Guarded([&] {
            TakeScreenColormap(connection_, static_cast<xcb_window_t>(widget->internalWinId()));
        });
        return false;
    }

private:
    xcb_connection_t* connection_;
};

}  // namespace

void UseScreenColormapForWindows() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || app->property(kInstalled).toBool()) return;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    app->installEventFilter(new ScreenColormapOnShow(x11->connection(), app));
    app->setProperty(kInstalled, true);
}

}  // namespace platform
