#include "platform/Memory.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

bool MapForWriting(void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    // A kernel older than 5.14 answers EINVAL: the pages then come as written.
    return end > begin &&
           madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
#else
    (void)data;
    (void)bytes;
    return false;
#endif
}

void PrepareBackingStore(QBackingStore* store, QSize size) {
    // An X11 store makes its memory when it is given a size. A Wayland one
    // makes its buffer at the start of a paint and has no device before.
    if (!store || size.isEmpty() || store->size() == size ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Qt gives the store the window's size before the first paint in any
    // case, and keeps a store that has it already.
    store->resize(size);
    // On a dense screen the device painted on is made at the start of a
    // paint: a paint of nothing makes it now.
    if (!store->paintDevice()) {
        store->beginPaint(QRegion());
        store->endPaint();
    }
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto* image = static_cast<const QImage*>(device);
    // Mapping the pages changes none of their bytes, so the constant bits
    // serve and the image is not detached.
    MapForWriting(const_cast<uchar*>(image->constBits()),
                  static_cast<size_t>(image->sizeInBytes()));
}

} // namespace platform
