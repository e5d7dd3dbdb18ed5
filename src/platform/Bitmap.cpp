/*
 * Implements the 32-bit Bitmap: sizing, single-pixel access, loading from files or resources,
 * colour comparison, and the kept text stamps that travel with the pixels. FillPixels and
 * CopyPixels forget the stamps lying wholly inside the area they overwrite, and CopyPixels then
 * takes over the source's stamps that land there. LaidTexts notes the target's pixels under a
 * layer's text when it is made and records each stamp with its after-pixels when it ends, so it
 * must be made before the pixel work and destroyed after it. AddText prunes stamps that were
 * painted over and caps the list at 64.
 */
#include "platform/Bitmap.h"

#include "platform/Memory.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

// A new picture about to be written whole. A large one has its pages mapped
// in one go rather than one by one as they are written.
QImage NewImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The threshold is 65536 bytes, so a 128 x 128 RGB32 picture (128 * 128 * 4 bytes) already
    // qualifies.
    if (image.sizeInBytes() >= (64 << 10))
        MapForWriting(image.bits(), static_cast<size_t>(image.sizeInBytes()));
    return image;
}

} // namespace

Bitmap::Bitmap(int width, int height) {
    SetSize(width, height);
}

Bitmap::Bitmap(QImage image) {
    // Any depth other than 32 is recorded as 24; Load may replace this with the depth a BMP header
    // declares.
    sourceBits_ = image.depth() == 32 ? 32 : 24;
    // A picture with alpha keeps it as ARGB32 and any other becomes RGB32, so ScanLine always sees
    // one 32-bit word per pixel.
    image_ = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                     : image.convertToFormat(QImage::Format_RGB32);
}

void Bitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Same size on a live image keeps both the pixels and the kept text; a null image always goes
    // on, so SetSize(0, 0) on an empty bitmap still clears its text.
    if (width == Width() && height == Height() && !image_.isNull())
        return;
    // Every real resize drops the stamps, since the pixels they describe are gone.
    texts_.clear();
    if (width == 0 || height == 0) {
        image_ = QImage();
        return;
    }
    image_ = NewImage(width, height);
    image_.fill(0xFF000000u);
}

Bitmap Bitmap::Unfilled(int width, int height) {
    Bitmap b;
    if (width > 0 && height > 0)
        b.image_ = NewImage(width, height);
    return b;
}

TColor Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return clNone;
    // Example: pixel 0xFF112233 (red 0x11, green 0x22, blue 0x33) reads as TColor 0x00332211.
    return static_cast<TColor>(ColorFromPixel(ScanLine(y)[x]));
}

void Bitmap::SetPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    ScanLine(y)[x] = PixelFromColor(ColorToRGB(c));
}

namespace {

// The bits per pixel a BMP file declares; 0 for anything else.
int BmpBitsPerPixel(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(30);
    // A short file or one not starting with "BM" gives 0, which leaves the depth-based guess in
    // place.
    if (head.size() < 30 || !head.startsWith("BM"))
        return 0;
    // The BMP info header holds the bits per pixel as a little-endian 16-bit value at bytes 28 and
    // 29.
    return static_cast<uint8_t>(head[28]) | (static_cast<uint8_t>(head[29]) << 8);
}

} // namespace

Bitmap Bitmap::Load(const QString& path) {
    // The format is taken from the name's suffix; guessing it from the
    // content would load every image plugin Qt has.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage img = reader.read();
    if (img.isNull())
        throw std::runtime_error("Cannot load picture \"" + path.toStdString() +
                                 "\": " + reader.errorString().toStdString());
    Bitmap b(std::move(img));
    if (const int bits = BmpBitsPerPixel(path))
        b.sourceBits_ = bits;
    return b;
}

bool Bitmap::operator==(const Bitmap& other) const {
    if (Width() != other.Width() || Height() != other.Height())
        return false;
    for (int y = 0; y < Height(); ++y) {
        const uint32_t* a = ScanLine(y);
        const uint32_t* b = other.ScanLine(y);
        for (int x = 0; x < Width(); ++x)
            if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF))
                return false;
    }
    return true;
}

namespace {

// Kept text is bounded: a cache painted over and over without a fill that
// covers its text would otherwise grow without end.
constexpr size_t kMostTexts = 64;

// Whether any pixel of `area` still holds what `patch` has there.
bool AnyPixelSame(const QImage& image, const QRect& area, const QImage& patch) {
    // A patch whose size differs from the area counts as fully painted over.
    if (patch.size() != area.size())
        return false;
    for (int y = 0; y < area.height(); ++y) {
        const auto* now = reinterpret_cast<const uint32_t*>(image.constScanLine(area.top() + y));
        const auto* kept = reinterpret_cast<const uint32_t*>(patch.constScanLine(y));
        for (int x = 0; x < area.width(); ++x)
            if (now[area.left() + x] == kept[x])
                return true;
    }
    return false;
}

} // namespace

void Bitmap::AddText(TextStamp stamp) {
    // Text painted over entirely that no later text covers can never be
    // taken off again: let it go.
    for (size_t i = texts_.size(); i-- > 0;) {
        const QRect area = texts_[i].Area;
        if (AnyPixelSame(image_, area, texts_[i].After))
            continue;
        bool covered = false;
        for (size_t j = i + 1; j < texts_.size() && !covered; ++j)
            covered = texts_[j].Area.intersects(area);
        if (!covered)
            texts_.erase(texts_.begin() + qsizetype(i));
    }
    // With 64 stamps kept, the oldest goes before the push, so the list never exceeds 64.
    if (texts_.size() >= kMostTexts)
        texts_.erase(texts_.begin());
    texts_.push_back(std::move(stamp));
}

void Bitmap::ForgetTextsIn(const QRect& area) {
    std::erase_if(texts_, [&](const TextStamp& t) { return area.contains(t.Area); });
}

void Bitmap::TakeTextsFrom(const Bitmap& source, const QRect& area, QPoint delta) {
    // Copying a picture onto itself would append its own stamps while iterating over them.
    if (&source == this)
        return;
    for (const TextStamp& t : source.texts_) {
        // Example: area top-left (10,10) and from (0,0) give delta (-10,-10), so a source stamp at
        // (2,2) lands at (12,12).
        const QRect at = t.Area.translated(-delta);
        if (!area.contains(at))
            continue;
        TextStamp moved = t;
        moved.Area = at;
        moved.Rect = t.Rect.translated(-delta);
        texts_.push_back(std::move(moved));
    }
    if (texts_.size() > kMostTexts)
        texts_.erase(texts_.begin(), texts_.end() - qsizetype(kMostTexts));
}

LaidTexts::LaidTexts(Bitmap& target, const Bitmap& layer, QPoint shift) : target_(target) {
    for (const TextStamp& t : layer.Texts()) {
        TextStamp moved = t;
        // Area is clipped to the target, but Rect is only moved, so text is still redrawn in its
        // full rectangle.
        moved.Area = t.Area.translated(shift).intersected(target.Rect());
        if (moved.Area.isEmpty())
            continue;
        moved.Rect = t.Rect.translated(shift);
        moved.Before = target.Image().copy(moved.Area);
        texts_.push_back(std::move(moved));
    }
}

LaidTexts::~LaidTexts() {
    for (TextStamp& t : texts_) {
        t.After = target_.Image().copy(t.Area);
        target_.AddText(std::move(t));
    }
}

void FillPixels(Bitmap& b, QRect area, uint32_t pixel) {
    area = area.intersected(b.Rect());
    b.ForgetTexts(area);
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(b.ScanLine(y) + area.left(), area.width(), pixel);
}

void CopyPixels(Bitmap& b, QRect area, const Bitmap& source, QPoint from) {
    const QPoint delta = from - area.topLeft();
    // Example: target 100 x 100, area (90,0,20,10), source 50 x 50 from (0,0): the copy shrinks to
    // x 90..99, y 0..9.
    area = area.intersected(b.Rect()).intersected(source.Rect().translated(-delta));
    // Forgetting comes before taking, so the stamps just taken over are not dropped at once.
    b.ForgetTexts(area);
    b.TakeTexts(source, area, delta);
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::copy_n(source.ScanLine(y + delta.y()) + area.left() + delta.x(), area.width(),
                    b.ScanLine(y) + area.left());
}

} // namespace platform
