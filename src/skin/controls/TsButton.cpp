/*
 * A skinned push button drawn from a cached picture that fades between looks. paintEvent compares
 * the current Look with the one last rendered and renders only on a difference, reusing any of the
 * last four pictures. Mouse, focus and key events mark the cache stale and start a fade, whose
 * ticks blend frames into frame_, shown in place of the cache. A release that cuts a press fade
 * short keeps the pressed look for kPressedPause ms first.
 */
#include "skin/controls/TsButton.h"

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/DrawBitmap.h"
#include "skin/controls/SkinLink.h"
#include "skin/data/Blend.h"
#include "skin/draw/ControlPaint.h"
#include "skin/draw/SkinPaint.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace skin {

namespace {

// How long the pressed picture stays up when a release cuts a press fade
// short, so that a quick click is seen.
constexpr int kPressedPause = 30; // ms

// The system's button face colour: the fill under the disabled look when the parent has no colour,
// and the ground of the dotted focus.
RgbColor ButtonFaceColor() {
    return RgbColor{platform::GetSysColor(platform::COLOR_BTNFACE)};
}

} // namespace

TsButton::TsButton(QWidget* parent) : QPushButton(parent), skinData_(this, true) {
    setFocusPolicy(Qt::StrongFocus);
    skinData_.ControlKind = KindButton;
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            platform::RunCommand([this] { OnClick(this); });
    });
    FontChanged();
    skinData_.ControlBuilt();
}

// csDestroying is set first, so a pending tick returns in ShowFadeFrame and WndProc ignores a skin
// removal arriving during destruction.
TsButton::~TsButton() {
    ComponentState |= csDestroying;
    StopFade();
}

void TsButton::SetDown(bool down) {
    if (down == down_)
        return;
    down_ = down;
    skinData_.RequestRepaint();
}

// Pressed when held down by SetDown, by Qt, or by a click quicker than the press fade; otherwise
// HotIf decides from default or hot.
VisualState TsButton::ButtonState() const {
    // Qt lifts the button while the mouse is dragged out of it, and puts it
    // down again when the mouse comes back.
    if (down_ || isDown() || forcedPressed_)
        return VisualState::Pressed;
    return HotIf(isDefault() || skinData_.IsHot());
}

// During a fade the frame is what is on screen; otherwise the cache, or an empty bitmap so callers
// need no null test.
const platform::Bitmap& TsButton::ShownPicture() const {
    static const platform::Bitmap none;
    if (showingFrame_)
        return frame_;
    return skinData_.CacheBitmap() ? *skinData_.CacheBitmap() : none;
}

// ---- The picture ------------------------------------------------------------

TsButton::Look TsButton::CurrentLook(const ParentCacheInfo& parent) const {
    // Every input that changes the picture, so equal Looks render alike; the parent's picture
    // counts by its image's cache key, 0 for a colour alone.
    return {ButtonState(),
            hasFocus(),
            isEnabled(),
            geometry(),
            text(),
            font_,
            parent.HasPicture() ? parent.Bitmap->Image().cacheKey() : 0,
            parent.OffsetX,
            parent.OffsetY,
            Value(parent.FillColor),
            skinData_.SectionIndex,
            skinData_.SkinManager(),
            DisabledKind,
            ShowFocus,
            WordWrap,
            Images,
            ImageIndex};
}

// rendered_ is set before the cache is checked, so paintEvent's comparison matches even when an
// empty cache draws nothing. Layers then go on in order, each over the last.
void TsButton::PrepareButtonCache() {
    if (!Skinned() || !skinData_.SkinManager())
        return;
    const ParentCacheInfo parent = ParentBackground(*this);
    rendered_ = CurrentLook(parent);
    skinData_.PrepareCacheBitmap();
    platform::Bitmap& cache = *skinData_.CacheBitmap();
    if (cache.Empty())
        return;
    // A match is not moved to the back, so the picture kept longest is dropped first, however
    // often it is reused.
    for (const Rendered& r : pictures_)
        if (r.Of == rendered_) {
            cache = r.Picture; // shared until the next render writes to the cache
            skinData_.MarkCacheRendered();
            return;
        }
    // The border's see-through corners show the parent's picture: the
    // button is composed over its parent, so it needs no window shape.
    RenderSection(skinData_,
                  {.Target = cache, .State = ButtonState(), .Parent = parent, .Position = pos()});
    DrawGlyph(cache);
    DrawCaption(cache);
    if (!isEnabled())
        DrawDisabledLook(cache, DisabledKind, pos(), parent,
                         parent.FillColor != kNoColor ? parent.FillColor : ButtonFaceColor());
    skinData_.MarkCacheRendered();
    constexpr size_t kKept = 4;
    if (pictures_.size() >= kKept)
        pictures_.erase(pictures_.begin());
    pictures_.push_back({rendered_, cache});
}

// Measures again only when the text, font, width or wrap setting changed since the last measure.
QSize TsButton::CaptionSize(platform::Bitmap& cache) {
    if (measured_.Text == text() && measured_.Font == font_ && measured_.Width == width() &&
        measured_.Wrap == WordWrap)
        return measured_.Size;
    measured_ = {text(), font_, width(), WordWrap, QSize()};
    measured_.Size = MeasureCaption(cache);
    return measured_.Size;
}

// With width 80, a caption 50 wide on one line returns 50 wide; one 130 wide with WordWrap is
// measured again broken within 80, so taller.
QSize TsButton::MeasureCaption(platform::Bitmap& cache) {
    platform::Canvas canvas(cache);
    canvas.Font = font_;
    const int room = std::max(width(), 1);
    // A caption that fits on one line is as wide as its text; only a longer
    // one wraps, and then takes the button's width.
    QRect line(0, 0, room, 0);
    canvas.DrawText(text(), line,
                    platform::DT_CALCRECT | platform::DT_EXPANDTABS | platform::DT_SINGLELINE);
    if (!WordWrap || line.width() <= room)
        return line.size();
    QRect wrapped(0, 0, room, 0);
    canvas.DrawText(text(), wrapped,
                    platform::DT_CALCRECT | platform::DT_EXPANDTABS | platform::DT_WORDBREAK |
                        platform::DT_CENTER);
    return wrapped.size();
}

// Without a cache the rectangle is empty. Centred, width 100 and text 40 give left (100 - 40) / 2
// - 1 = 29 and right 29 + 40 + 2 - 1 = 70.
QRect TsButton::CaptionRect() {
    platform::Bitmap* cache = skinData_.CacheBitmap();
    if (!cache)
        return QRect();
    const QSize text = CaptionSize(*cache);
    const int w = width(), h = height();
    // Height 30 and text 14 high give top 8 and bottom 30 - 8 - 1 = 21, centring the rectangle.
    const int top = (h - text.height()) / 2;
    QRect r;
    // The glyph counts only when ImageIndex names an image in Images; otherwise the caption is
    // centred as if there were none.
    const bool glyph = Images && ImageIndex >= 0 && ImageIndex < Images->Count();
    const int imageWidth = glyph ? Images->Width() : 0, imageHeight = glyph ? Images->Height() : 0;
    const QMargins& im = ImageMargins;
    if (!glyph || Alignment == ImageAlignment::iaCenter) {
        const int left = (w - text.width()) / 2 - 1;
        r = QRect(QPoint(left, top), QPoint(left + text.width() + 2 - 1, h - top - 1));
    } else if (Alignment == ImageAlignment::iaLeft || Alignment == ImageAlignment::iaRight) {
        const int left = Alignment == ImageAlignment::iaLeft
                             ? im.left() + ContentMargin + imageWidth + im.right()
                             : ContentMargin;
        const int right = Alignment == ImageAlignment::iaLeft
                              ? w - ContentMargin
                              : w - (im.right() + ContentMargin + imageWidth + im.left());
        r = QRect(QPoint(left, top), QPoint(right - 1, h - top - 1));
    } else {
        const int bandTop = Alignment == ImageAlignment::iaTop
                                ? im.top() + 2 * ContentMargin + imageHeight
                                : im.top();
        const int bandBottom = Alignment == ImageAlignment::iaTop
                                   ? h - ContentMargin
                                   : h - im.bottom() - ContentMargin - imageHeight - im.top();
        const int t = bandTop + (bandBottom - bandTop - text.height()) / 2;
        r = QRect(QPoint(ContentMargin, t), QPoint(w - ContentMargin - 1, t + text.height() - 1));
    }
    if (ButtonState() == VisualState::Pressed)
        r.translate(1, 1);
    return r;
}

// Two layers are kept, normal and hot, each the caption alone on a transparent surface the
// button's size, drawn again only when an input below changed. The text is drawn enabled; the
// disabled look covers the whole picture later.
const platform::Bitmap& TsButton::CaptionLayer(QRect r, bool hot) {
    CaptionPicture& c = caption_[hot ? 1 : 0];
    const uint32_t format = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_EXPANDTABS |
                            (WordWrap ? platform::DT_WORDBREAK : 0u);
    const TsSkinManager* m = skinData_.SkinManager();
    if (c.Text == text() && c.Font == font_ && c.Rect == r && c.Hot == hot &&
        c.Section == skinData_.SectionIndex && c.Manager == m && c.Format == format &&
        c.KeepsTexts == platform::KeepsTexts() && c.Layer.Width() == width() &&
        c.Layer.Height() == height())
        return c.Layer;
    c = {text(),
         font_,
         r,
         hot,
         skinData_.SectionIndex,
         m,
         format,
         platform::KeepsTexts(),
         platform::Bitmap()};
    QImage clear(std::max(width(), 1), std::max(height(), 1), QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    c.Layer = platform::Bitmap(clear);
    platform::Canvas canvas(c.Layer);
    canvas.Font = font_;
    DrawSkinText(canvas, text(),
                 {.Rect = r, .Format = format, .State = HotIf(hot), .Enabled = true}, skinData_);
    return c.Layer;
}

namespace {

// Lays a see-through layer (straight alpha) over a picture, shifted.
void LayOver(platform::Bitmap& picture, const platform::Bitmap& layer, QPoint shift) {
    // Only the shifted layer's part inside the picture is visited; a shift of (1, 1) drops the
    // layer's last row and column.
    const QRect r = picture.Rect().intersected(layer.Rect().translated(shift));
    // The caption's text goes with it, to be drawn again on dense screens.
    platform::LaidTexts laid(picture, layer, shift);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        uint32_t* out = picture.ScanLine(y);
        const uint32_t* in = layer.ScanLine(y - shift.y());
        for (int x = r.left(); x <= r.right(); ++x) {
            const uint32_t s = in[x - shift.x()];
            const uint32_t a = s >> 24;
            if (a == 0)
                continue;
            if (a == 255) {
                out[x] = s;
                continue;
            }
            // Alpha 0 leaves the pixel and 255 replaces it; between them each colour byte is mixed
            // by CoverBlend and the result made opaque.
            const uint32_t d = out[x];
            uint32_t mixed = 0xFF000000u;
            for (int c = 0; c < 24; c += 8)
                mixed |= CoverBlend((d >> c) & 0xFF, (s >> c) & 0xFF, a) << c;
            out[x] = mixed;
        }
    }
}

} // namespace

void TsButton::DrawCaption(platform::Bitmap& cache) {
    const QRect r = CaptionRect();
    const bool pressed = ButtonState() == VisualState::Pressed;
    // The pressed caption is the raised one moved by a pixel.
    const QRect raised = pressed ? r.translated(-1, -1) : r;
    // A pressed caption is always hot and its raised rectangle equals the hot caption's, so both
    // share one layer, only shifted when laid.
    if (!text().isEmpty())
        LayOver(cache, CaptionLayer(raised, ButtonState() != VisualState::Normal),
                pressed ? QPoint(1, 1) : QPoint());
    const TsSkinManager* m = skinData_.SkinManager();
    // The dots go round the caption widened by FocusMargin on every side, and only where the skin
    // section asks for focus shown.
    if (hasFocus() && isEnabled() && !text().isEmpty() && ShowFocus && Skinned() &&
        m->SectionTable()[skinData_.SectionIndex].SectionShowFocus)
        DrawDottedFocus(
            cache, r.marginsAdded(QMargins(FocusMargin, FocusMargin, FocusMargin, FocusMargin)),
            ButtonFaceColor(), RgbColor{0});
}

void TsButton::DrawGlyph(platform::Bitmap& cache) {
    if (!Images || ImageIndex < 0 || ImageIndex >= Images->Count())
        return;
    const VisualState state = ButtonState();
    // Disabled comes first, then pressed, focused, hot and normal; an index that names no image
    // falls back to ImageIndex.
    int index = !isEnabled()                    ? DisabledImageIndex
                : state == VisualState::Pressed ? PressedImageIndex
                : hasFocus()                    ? SelectedImageIndex
                : state == VisualState::Hot     ? HotImageIndex
                                                : ImageIndex;
    if (index < 0 || index >= Images->Count())
        index = ImageIndex;
    const int w = width(), h = height(), iw = Images->Width(), ih = Images->Height();
    QPoint at((w - iw) / 2, (h - ih) / 2);
    switch (Alignment) {
    case ImageAlignment::iaLeft:
        at.setX(ImageMargins.left() + ContentMargin);
        break;
    case ImageAlignment::iaRight:
        at.setX(w - ImageMargins.right() - ContentMargin - iw);
        break;
    case ImageAlignment::iaTop:
        at.setY(ImageMargins.top() + ContentMargin);
        break;
    case ImageAlignment::iaBottom:
        at.setY(h - ImageMargins.bottom() - ContentMargin - ih);
        break;
    case ImageAlignment::iaCenter:
        break;
    }
    if (state == VisualState::Pressed)
        at += QPoint(1, 1);
    platform::Canvas canvas(cache);
    Images->Draw(canvas, at.x(), at.y(), index);
}

// ---- Showing it -------------------------------------------------------------

void TsButton::paintEvent(QPaintEvent* event) {
    if (!Skinned()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const bool waits = skinData_.WaitsToPaint();
    const bool fading = fade_ && fade_->Running();
    if (waits || fading) {
        // Nothing new until the parent is ready or the fade ends; what was
        // shown stays.
        const platform::Bitmap& shown = ShownPicture();
        if (shown.Width() == width() && shown.Height() == height())
            platform::DrawBitmap(painter, QPoint(0, 0), shown);
        return;
    }
    const QWidget* parent = parentWidget();
    skinData_.ClippedByParent = parent && !parent->rect().contains(geometry());
    // The corners show the parent's picture: a changed parent, like a
    // changed state, renders afresh; otherwise the cache is shown as it is.
    if (skinData_.NeedsRender(size()) || !(CurrentLook(ParentBackground(*this)) == rendered_))
        PrepareButtonCache();
    // After a normal paint the cache is what shows, so ShownPicture stops returning the fade
    // frame.
    showingFrame_ = false;
    platform::DrawBitmap(painter, QPoint(0, 0), *skinData_.CacheBitmap());
}

// ---- The fade ---------------------------------------------------------------

void TsButton::StartFade(bool halfSteps, AnimatEvent event) {
    if (!Skinned())
        return;
    const TsSkinManager* m = skinData_.SkinManager();
    const TsGeneralData& d = m->SectionTable()[skinData_.SectionIndex];
    // The fade starts from the picture on screen, which the cache holds.
    skinData_.MarkCacheRendered();
    // The manager's default lets every mouse event fade.
    const bool allowed = (AnimatEvents & (event | aeGlobalDef)) != 0;
    platform::Bitmap* cache = skinData_.CacheBitmap();
    // Where the event may not fade, fading is off, there is no cache or the button is hidden,
    // repaint renders and shows the new look now.
    if (!allowed || !d.FadingEnabled || !cache || !isVisible()) {
        skinData_.MarkCacheStale();
        StopFade();
        repaint();
        return;
    }
    skinData_.MarkCacheStale();
    if (!fade_) {
        fade_ = std::make_unique<TsFadeTimer>();
        fade_->OnTick = [this] { ShowFadeFrame(); };
    }
    // A cache of another size cannot be blended, so the current look is rendered at the button's
    // size before being copied as the start.
    if (cache->Width() != width() || cache->Height() != height())
        PrepareButtonCache();
    // A fade cut short starts again from the picture cached last, which
    // stays on screen until the first frame.
    frame_ = *cache;
    // The cache now holds the new look, the fade's target; frame_ holds the old one, and halfSteps
    // halves the skin's iteration count.
    PrepareButtonCache();
    showingFrame_ = true;
    fade_->Start(frame_, d.FadingIterations, halfSteps);
}

// A disabled button ends the fade with no steps left; a finished fade stops and schedules a paint,
// which shows the cache as no fade runs.
void TsButton::ShowFadeFrame() {
    if (!fade_ || (ComponentState & csDestroying))
        return;
    if (!isEnabled()) {
        StopFade();
        fade_->FadeSteps = 0;
        skinData_.RequestRepaint();
        return;
    }
    if (fade_->Finished()) {
        StopFade();
        update();
        return;
    }
    const platform::Bitmap* cache = skinData_.CacheBitmap();
    if (!cache) {
        StopFade();
        return;
    }
    // Blends the start picture and the cache into frame_ at the next weight; repaint paints it at
    // once rather than at a later update.
    fade_->NextFrame(*cache, frame_);
    showingFrame_ = true;
    repaint();
}

void TsButton::StopFade() {
    // The timer is kept for the next fade; stopped, it never ticks.
    if (fade_)
        fade_->Stop();
}

// The pressed pause is over: the pressed look is dropped, paint is released and a half-length fade
// goes to the released look.
void TsButton::EndForcedPress() {
    forcedPressed_ = false;
    skinData_.ReleasePaint();
    StartFade(true, aeMouseUp);
}

// ---- Commands and events ----------------------------------------------------

void TsButton::WndProc(platform::Message& message) {
    if (message.Msg != platform::SM_ALPHACMD)
        return;
    const bool ours = SkinCmdNewSkin::ArgumentOf(message) == skinData_.SkinManager();
    const uint16_t command = platform::AlphaCommand(message.WParam);
    switch (command) {
    case SkinCmdNewSkin::Number:
    case SkinCmdRemoveSkin::Number:
    case SkinCmdRefresh::Number:
        ForgetPictures();
        if (ours && !(command == SkinCmdRemoveSkin::Number && (ComponentState & csDestroying))) {
            StopFade();
            skinData_.HandleSkinCommand(message);
            if (command == SkinCmdRemoveSkin::Number)
                showingFrame_ = false;
            update();
        }
        return;
    case SkinCmdIsSkinned::Number:
        SkinCmdIsSkinned::Reply(message, true);
        return;
    case SkinCmdPrepare::Number:
        StopFade();
        return;
    case SkinCmdResumePaint::Number:
        if (Skinned() && skinData_.PaintHeld()) {
            skinData_.ReleasePaint();
            update();
        }
        return;
    default:
        break;
    }
    skinData_.HandleSkinCommand(message);
}

// Nothing happens while disabled or when the mouse is already counted inside, so one crossing
// starts one fade.
void TsButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    if (!isEnabled() || skinData_.MouseInside)
        return;
    if (OnMouseEnter)
        platform::RunCommand([this] { OnMouseEnter(this); });
    skinData_.HandleControlEvent(ControlEvent::MouseEntered);
    if (!Skinned()) {
        update();
        return;
    }
    StartFade(false, aeMouseEnter);
}

void TsButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    if (!isEnabled())
        return;
    if (OnMouseLeave)
        platform::RunCommand([this] { OnMouseLeave(this); });
    // Unskinned, MouseInside is cleared here, so the next enter is not ignored.
    if (!Skinned()) {
        skinData_.MouseInside = false;
        update();
        return;
    }
    skinData_.HandleControlEvent(ControlEvent::MouseLeft);
    StartFade(false, aeMouseLeave);
}

// A skinned left press releases paint and marks the coming release as handled here; unless SetDown
// holds the button, paint is held and a half-length fade starts.
void TsButton::mousePressEvent(QMouseEvent* event) {
    const bool ours = Skinned() && isEnabled() && event->button() == Qt::LeftButton;
    if (ours) {
        skinData_.ReleasePaint();
        pressInProgress_ = true;
    }
    QPushButton::mousePressEvent(event);
    if (ours && !down_) {
        skinData_.HoldPaintWhileDeferred();
        StartFade(true, aeMouseDown);
    }
}

void TsButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!Skinned() || event->button() != Qt::LeftButton || !pressInProgress_) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    pressInProgress_ = false;
    // A click quicker than the press fade still shows the pressed picture.
    if (fade_ && fade_->Running() && hitButton(event->position().toPoint())) {
        StopFade();
        forcedPressed_ = true;
        skinData_.MarkCacheStale();
        repaint();
    }
    // The click handler may destroy the button; the QPointer is then null and nothing more touches
    // it.
    QPointer<TsButton> alive(this);
    QPushButton::mouseReleaseEvent(event); // the click runs here
    if (!alive)
        return;
    // A normal release fades at once. A forced press waits kPressedPause ms on one single-shot
    // timer, made on first need and restarted by each quick click.
    if (!forcedPressed_) {
        skinData_.ReleasePaint();
        StartFade(true, aeMouseUp);
        return;
    }
    if (!pressPause_) {
        pressPause_ = std::make_unique<QTimer>();
        pressPause_->setSingleShot(true);
        connect(pressPause_.get(), &QTimer::timeout, this, [this] { EndForcedPress(); });
    }
    pressPause_->start(kPressedPause);
}

void TsButton::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    skinData_.HandleControlEvent(ControlEvent::FocusGained);
    if (fade_ && fade_->Running())
        update();
    else
        skinData_.RequestRepaint();
}

void TsButton::focusOutEvent(QFocusEvent* event) {
    // The fade stops before Qt handles the loss, and HasFocus is cleared after the control event
    // whatever it did.
    StopFade();
    QPushButton::focusOutEvent(event);
    skinData_.HandleControlEvent(ControlEvent::FocusLost);
    skinData_.HasFocus = false;
    skinData_.RequestRepaint();
}

void TsButton::keyPressEvent(QKeyEvent* event) {
    // Space presses a QPushButton: the fade stops and the cache is marked stale so the next paint
    // renders the pressed look; auto-repeats change nothing.
    if (Skinned() && event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        StopFade();
        skinData_.MarkCacheStale();
    }
    QPushButton::keyPressEvent(event);
}

void TsButton::keyReleaseEvent(QKeyEvent* event) {
    if (Skinned() && event->key() == Qt::Key_Space && !event->isAutoRepeat())
        skinData_.MarkCacheStale();
    QPushButton::keyReleaseEvent(event);
}

void TsButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            skinData_.HandleControlEvent(ControlEvent::Disabled);
            StopFade();
        }
        [[fallthrough]];
    case QEvent::FontChange:
        skinData_.ReleasePaint();
        update();
        break;
    default:
        break;
    }
}

void TsButton::moveEvent(QMoveEvent* event) {
    QPushButton::moveEvent(event);
    skinData_.HandleControlEvent(ControlEvent::Moved);
}

void TsButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    skinData_.HandleControlEvent(ControlEvent::Resized);
}

void TsButton::showEvent(QShowEvent* event) {
    skinData_.HandleControlEvent(ControlEvent::Shown);
    QPushButton::showEvent(event);
}

void TsButton::hideEvent(QHideEvent* event) {
    // A hidden button ends its fade and drops the frame, so showing it again paints from the
    // cache.
    StopFade();
    showingFrame_ = false;
    skinData_.HandleControlEvent(ControlEvent::Hidden);
    QPushButton::hideEvent(event);
}

} // namespace skin
