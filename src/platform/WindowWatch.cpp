/*
 * Holds the one watch in a function-local static and calls it only while a non-empty watch is set.
 */
#include "platform/WindowWatch.h"

namespace platform {

namespace {

WindowWatch& Watch() {
    static WindowWatch watch;
    return watch;
}

} // namespace

void SetWindowWatch(WindowWatch watch) {
    Watch() = std::move(watch);
}

void WindowCreating(QWidget& window, WindowKind kind) {
    if (Watch())
        Watch()(window, kind);
}

} // namespace platform
