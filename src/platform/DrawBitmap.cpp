#include "platform/DrawBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

using TextRedraw = Bitmap::TextRedraw;

// Takes the text off the plain pixels of its area (`plain`, whose top-left
// is the area's) where they still hold what the text left there; what was
// painted over it since stays, and is noted to go over it again. False when
// nothing of the text is left.
bool TakeOff(QImage& plain, const TextStamp& t, std::vector<TextRedraw::PaintedOver>& over) {
    const QRect& a = t.Area;
    if (t.Before.size() != a.size() || t.After.size() != a.size() ||
        t.After.format() != plain.format())
        return false;
    const size_t bytes = size_t(a.width()) * 4;
    bool left = false;
    for (int y = 0; y < a.height(); ++y) {
        auto* now = reinterpret_cast<QRgb*>(plain.scanLine(y));
        const auto* after = reinterpret_cast<const QRgb*>(t.After.constScanLine(y));
        const auto* before = reinterpret_cast<const QRgb*>(t.Before.constScanLine(y));
        if (std::memcmp(now, after, bytes) == 0) {
            std::memcpy(now, before, bytes);
            left = true;
            continue;
        }
        for (int x = 0; x < a.width(); ++x) {
            if (now[x] == after[x]) {
                now[x] = before[x];
                left = true;
            } else {
                over.push_back({QPoint(a.left() + x, a.top() + y), now[x]});
            }
        }
    }
    return left;
}

// Copies `shared` (picture pixels) from one text's plain pixels to another's;
// both are cut from the same picture, so they share its format.
void CopyShared(const QImage& from, QPoint fromOrigin, QImage& to, QPoint toOrigin,
                const QRect& shared) {
    const size_t bytes = size_t(shared.width()) * 4;
    for (int y = shared.top(); y <= shared.bottom(); ++y)
        std::memcpy(to.scanLine(y - toOrigin.y()) + (shared.left() - toOrigin.x()) * 4,
                    from.constScanLine(y - fromOrigin.y()) + (shared.left() - fromOrigin.x()) * 4,
                    bytes);
}

// The plain pixels of every text's area, newest text first taken off where it
// still shows, with what each takes off seen by every other area it shares.
const TextRedraw& Prepared(const Bitmap& picture) {
    TextRedraw& kept = picture.RedrawCache();
    const std::vector<TextStamp>& texts = picture.Texts();
    const qint64 key = picture.Image().cacheKey();
    if (kept.Key == key && kept.Parts.size() == texts.size())
        return kept;
    kept.Key = key;
    kept.Parts.assign(texts.size(), {});
    for (size_t i = 0; i < texts.size(); ++i)
        kept.Parts[i].Plain = picture.Image().copy(texts[i].Area);
    for (size_t i = texts.size(); i-- > 0;) {
        TextRedraw::Part& part = kept.Parts[i];
        part.Left = TakeOff(part.Plain, texts[i], part.Over);
        if (!part.Left)
            continue;
        for (size_t j = 0; j < texts.size(); ++j) {
            const QRect shared = texts[i].Area & texts[j].Area;
            if (j != i && !shared.isEmpty())
                CopyShared(part.Plain, texts[i].Area.topLeft(), kept.Parts[j].Plain,
                           texts[j].Area.topLeft(), shared);
        }
    }
    return kept;
}

void DrawAgain(QPainter& p, const TextStamp& t) {
    p.save();
    p.setClipRect(t.Area, Qt::IntersectClip);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!t.Picture.isNull()) {
        p.drawImage(QRectF(t.Rect), t.Picture);
    } else {
        if (t.Background.isValid())
            p.fillRect(t.Rect, t.Background);
        p.setFont(t.Font);
        p.setPen(t.Color);
        p.drawText(t.Rect, t.QtFlags, t.Text);
    }
    p.restore();
}

// Pictures up to this many pixels are made into blocks by DrawBlocks; the
// painter's own scaling is quicker for larger ones, which it spreads over
// threads and clips span by span.
constexpr qsizetype kBlockPixels = 65536;
// The buffer DrawBlocks makes a band of rows into: a row of blocks fits.
constexpr qsizetype kBandBytes = 256 * 1024;

// `source` of `image` (32 bits a pixel, a row of blocks within
// kBandBytes) at `at`, each pixel a scale × scale block: a band of rows at a
// time is made into whole blocks in a buffer kept for the next call, which
// the painter then copies pixel for pixel.
void DrawBlocks(QPainter& p, QPoint at, const QImage& image, QRect source, int scale) {
    thread_local std::vector<uint32_t> buffer(kBandBytes / 4);
    const int width = source.width() * scale;
    const int bandRows =
        std::clamp(int(kBandBytes / (qsizetype(width) * 4 * scale)), 1, source.height());
    for (int top = source.top(); top <= source.bottom(); top += bandRows) {
        const int rows = std::min(bandRows, source.bottom() + 1 - top);
        for (int y = 0; y < rows; ++y) {
            const auto* in =
                reinterpret_cast<const uint32_t*>(image.constScanLine(top + y)) + source.left();
            uint32_t* row = buffer.data() + size_t(y) * scale * width;
            for (int x = 0; x < source.width(); ++x)
                std::fill_n(row + x * scale, scale, in[x]);
            for (int k = 1; k < scale; ++k)
                std::memcpy(row + size_t(k) * width, row, size_t(width) * 4);
        }
        QImage band(reinterpret_cast<const uchar*>(buffer.data()), width, rows * scale,
                    qsizetype(width) * 4, image.format());
        band.setDevicePixelRatio(scale);
        p.drawImage(QPoint(at.x(), at.y() + top - source.top()), band);
    }
}

// `source` of `image` at `at` on a painter of `scale` device pixels a
// pixel, each pixel a whole block, unsmoothed, and no picture of the
// device's size made.
void DrawInBlocks(QPainter& p, QPoint at, const QImage& image, QRect source, int scale) {
    if (image.depth() == 32 && !source.isEmpty() &&
        qsizetype(source.width()) * source.height() <= kBlockPixels &&
        qsizetype(source.width()) * scale * scale * 4 <= kBandBytes)
        DrawBlocks(p, at, image, source, scale);
    else
        p.drawImage(QRectF(at, source.size()), image, QRectF(source));
}

// `source` of the picture at `at` on a painter of `scale` device pixels a
// pixel, its pixels as whole blocks (DrawInBlocks). The kept text
// then goes over them at the device's resolution: the plain pixels of the
// text areas, then, oldest first, each text that is left and what was
// painted over it since. Pixels go on in the painter's composition mode.
void DrawScaled(QPainter& p, QPoint at, const Bitmap& picture, QRect source, int scale) {
    DrawInBlocks(p, at, picture.Image(), source, scale);
    const std::vector<TextStamp>& texts = picture.Texts();
    if (texts.empty())
        return;
    const TextRedraw& redraw = Prepared(picture);
    p.save();
    p.translate(at - source.topLeft());
    p.setClipRect(source, Qt::IntersectClip);
    for (size_t i = 0; i < texts.size(); ++i)
        if (redraw.Parts[i].Left && texts[i].Area.intersects(source))
            DrawInBlocks(p, texts[i].Area.topLeft(), redraw.Parts[i].Plain,
                         redraw.Parts[i].Plain.rect(), scale);
    for (size_t i = 0; i < texts.size(); ++i) {
        const TextRedraw::Part& part = redraw.Parts[i];
        if (!part.Left || !texts[i].Area.intersects(source))
            continue;
        DrawAgain(p, texts[i]);
        if (part.Over.empty())
            continue;
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const TextRedraw::PaintedOver& o : part.Over)
            p.fillRect(QRect(o.At, QSize(1, 1)), QColor::fromRgba(o.Pixel));
        p.restore();
    }
    p.restore();
}

} // namespace

int DeviceScale(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device)
        return 1;
    return std::max(1, int(std::lround(device->devicePixelRatio())));
}

QImage DeviceImage(const Bitmap& picture, int scale) {
    QImage out(picture.Image().size() * scale, picture.Image().format());
    out.setDevicePixelRatio(scale);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    DrawScaled(p, QPoint(0, 0), picture, picture.Rect(), scale);
    return out;
}

void DrawBitmap(QPainter& painter, QPoint at, const Bitmap& picture, QRect source) {
    if (picture.Empty())
        return;
    // Skin pixels are never smoothed when a device scales them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (source.isEmpty())
        source = picture.Rect();
    const int scale = DeviceScale(painter);
    if (scale == 1) {
        painter.drawImage(at, picture.Image(), source);
        return;
    }
    if (picture.Texts().empty() || !picture.Image().hasAlphaChannel()) {
        DrawScaled(painter, at, picture, source, scale);
        return;
    }
    // Where a picture shows what lies behind it, its text is drawn again
    // into a picture of its own first, so that the window shows through
    // the text's area as it does through the rest.
    painter.drawImage(QRectF(at, source.size()), DeviceImage(picture, scale),
                      QRectF(source.topLeft() * scale, source.size() * scale));
}

} // namespace platform
