// Fresh memory is given to a process a page at a time, as each page is first
// written: every page costs a trip into the system. Where a large block is
// about to be written whole (a new picture, a window's backing store), its
// pages are mapped in one call instead, which costs about half as much as
// the faults would.
#pragma once

#include <QSize>
#include <cstddef>

class QBackingStore;

namespace platform {

// Maps the whole pages inside [data, data + bytes) for writing, ahead of the
// writes; no byte changes. Pages already there are left as they are. False
// where there was no whole page or the system cannot do it: the writes then
// map the pages one by one as before.
bool MapForWriting(void* data, size_t bytes);

// Gives a window's backing store (QWidget::backingStore()) the window's size
// `size` now, rather than at the first paint, and maps its pages: called
// while the window system is still showing the window, the first paint then
// finds the memory ready. The store is left as it is when it has that size,
// and on window systems other than X11.
void PrepareBackingStore(QBackingStore* store, QSize size);

} // namespace platform
