/*
 * Draws a panel from the active skin, or leaves painting to QFrame when no skin is in force.
 * paintEvent hands over to PaintPanel, which takes one of two paths. If the panel needs a picture
 * of its own, RenderPanelPicture builds it in skinData_'s cache bitmap from the parent's
 * background, the caption and OnPaint, and the cache is then copied around opaque children.
 * Otherwise PaintPlain shows the parent's picture or a blended colour inside the border ring. Skin
 * commands reach WndProc, which hands them to skinData_ and forwards them to child controls. When
 * a child asks for its background, AnswerBackground renders a stale picture first.
 */
#include "skin/controls/TsPanel.h"

#include "platform/Accessible.h"
#include "platform/Canvas.h"
#include "platform/DrawBitmap.h"
#include "skin/controls/SkinLink.h"
#include "skin/draw/ControlPaint.h"
#include "skin/draw/SkinPaint.h"

#include <QPaintEvent>
#include <QPainter>

namespace skin {

TsPanel::TsPanel(QWidget* parent) : QFrame(parent), skinData_(this, true) {
    // A group of controls to a screen reader, not a window of its own.
    static const bool registered = [] {
        platform::AccessibleParts parts;
        parts.Role = QAccessible::Grouping;
        platform::RegisterAccessible("skin::TsPanel", std::move(parts));
        return true;
    }();
    (void)registered;
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    skinData_.ControlKind = KindPanel;
    // ControlKind is set to KindPanel before ControlBuilt is called.
    skinData_.ControlBuilt();
}

TsPanel::~TsPanel() {
    // A parent panel's PassToChildren skips any child carrying csDestroying, so commands stop
    // reaching this panel while it is torn down.
    ComponentState |= csDestroying;
}

// True while the skin section asks for a complex background or the panel is hot; in either case
// the panel paints from its own cached picture instead of a plain fill.
bool TsPanel::NeedsOwnPicture() const {
    return skinData_.NeedsComplexBackground() || skinData_.IsHot();
}

// Does nothing when there is no skin, when no picture of its own is needed, or when the cache
// bitmap is empty. The order is background, caption, OnPaint, so user drawing lands over the
// caption before the cache is marked rendered.
void TsPanel::RenderPanelPicture() {
    if (!skinData_.IsSkinned() || !NeedsOwnPicture())
        return;
    skinData_.PrepareCacheBitmap();
    platform::Bitmap& cache = *skinData_.CacheBitmap();
    if (cache.Empty())
        return;
    // The background is asked of the parent (a form, another panel).
    RenderPanelSection(skinData_, Parent(), {.Target = cache, .Position = pos()});
    platform::Canvas canvas(cache);
    DrawCaption(canvas, contentsRect());
    if (OnPaint)
        OnPaint(this, canvas);
    skinData_.MarkCacheRendered();
}

// Measures the wrapped caption with DT_CALCRECT on a copy of the rectangle, then centres that
// height vertically. For example, with a client rectangle of height 104 at top 0, BorderWidth 2
// and a measured height of 20: inner top is 2 and inner height is 100, so top = 2 + 40 + 2 = 44.
void TsPanel::DrawCaption(platform::Canvas& canvas, QRect client) {
    if (!ShowCaption || Caption.isEmpty())
        return;
    const QRect inner = client.adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    canvas.Font = font_;
    QRect measured = inner;
    const uint32_t format = platform::DT_CENTER | platform::DT_WORDBREAK;
    canvas.DrawText(Caption, measured, format | platform::DT_CALCRECT);
    const int top = inner.top() + (inner.height() - measured.height()) / 2 + BorderWidth;
    DrawSkinText(canvas, Caption,
                 {.Rect = QRect(inner.left(), top, inner.width(), measured.height()),
                  .Format = format,
                  .Enabled = isEnabled()},
                 skinData_);
}

void TsPanel::paintEvent(QPaintEvent* event) {
    if (!skinData_.IsSkinned()) {
        QFrame::paintEvent(event);
        return;
    }
    // An empty update region draws nothing, and no ResumePaint is sent to the children.
    if (event->region().isEmpty())
        return;
    QPainter painter(this);
    PaintPanel(painter, true);
}

// While skinData_ waits to paint, the own-picture path draws nothing, but the children are still
// resumed.
void TsPanel::PaintPanel(QPainter& painter, bool resumeChildren) {
    if (NeedsOwnPicture() && !skinData_.CustomColor()) {
        if (!skinData_.WaitsToPaint()) {
            // stale is read before ClippedByParent is updated, so a panel that was clipped in the
            // previous paint renders its picture once more.
            const bool stale = skinData_.ClippedByParent || skinData_.CacheStale();
            const QWidget* parent = parentWidget();
            // The panel is clipped when its geometry is not wholly inside the parent's rectangle.
            skinData_.ClippedByParent = parent && !parent->rect().contains(geometry());
            if (stale)
                RenderPanelPicture();
            CopyCacheExcludingChildren(painter, rect());
        }
    } else {
        PaintPlain(painter);
    }
    // Children (the rune slots) are widgets of their own: Qt draws them
    // over this picture in the same off-screen pass, so they never flicker.
    if (resumeChildren)
        ResumeChildren();
}

// b is the widest side of the border mask, and it stays 0 when HasBorderFill(mask, NoneWhenNormal)
// holds. The ring lambda draws only the band between rect() and inner from the section's
// rendering. For example, a 100x50 panel with b = 3 has inner (3,3,94,44).
void TsPanel::PaintPlain(QPainter& painter) {
    skinData_.ReleasePaint();
    const TsSkinManager* m = skinData_.SkinManager();
    const TsGeneralData& d = m->SectionTable()[skinData_.SectionIndex];
    int b = 0;
    if (m->IsValidMask(skinData_.BorderMaskIndex)) {
        const TsMaskData& mask = m->MaskTable()[skinData_.BorderMaskIndex];
        if (!HasBorderFill(mask, NoneWhenNormal))
            b = std::max<int>({mask.LeftWidth, mask.TopWidth, mask.RightWidth, mask.BottomWidth});
    }
    // A custom colour stands in for the parent as a plain colour, so no parent picture is asked
    // for.
    const ParentCacheInfo parent = skinData_.CustomColor()
                                       ? ParentCacheInfo::Color(ToRgb(SkinColor{Color()}))
                                       : ParentBackground(*this);
    platform::Bitmap& cache = *skinData_.CacheBitmap();
    const QRect inner = rect().adjusted(b, b, -b, -b);
    auto ring = [&] {
        skinData_.PrepareCacheBitmap();
        RenderSection(skinData_, {.Target = cache, .Parent = parent, .Position = pos()});
        painter.save();
        painter.setClipRegion(QRegion(rect()).subtracted(QRegion(inner)));
        platform::DrawBitmap(painter, QPoint(0, 0), cache);
        painter.restore();
    };
    // At transparency 100 with a parent picture, the inside is the parent's picture shifted by the
    // panel's position and the area's top-left corner. Otherwise the inside is filled with
    // SeenThrough of the parent's fill colour and the own colour.
    if (d.Transparency == 100 && parent.HasPicture()) {
        if (b > 0)
            ring();
        // The inside shows the parent's picture as it is.
        const QRect area = b > 0 ? inner : rect();
        ShowParent(painter, area, parent.Moved(pos()).Moved(area.topLeft()));
    } else {
        const RgbColor own = skinData_.CustomColor() ? ToRgb(SkinColor{Color()}) : ToRgb(d.Color);
        const RgbColor fill = SeenThrough(parent.FillColor, own, d.Transparency);
        if (b > 0)
            ring();
        painter.fillRect(b > 0 ? inner : rect(), platform::ToQColor(Value(ToStored(fill))));
    }
    skinData_.MarkCacheRendered();
}

// Opaque children are cut out of the clip so the cache is not painted under them. Children that
// are hidden, not windowed or outside the clip do not affect the region.
void TsPanel::CopyCacheExcludingChildren(QPainter& painter, QRect clip) {
    const platform::Bitmap* cache = skinData_.CacheBitmap();
    if (!cache || cache->Empty())
        return;
    QRegion region(clip);
    for (Control* child : Controls()) {
        const QWidget* w = child->Widget();
        if (!child->IsWindowed() || w->isHidden() || !clip.intersects(w->geometry()))
            continue;
        // Only a child that paints every pixel of itself hides the panel.
        if (w->testAttribute(Qt::WA_OpaquePaintEvent) || w->autoFillBackground())
            region -= QRegion(w->geometry());
    }
    painter.save();
    painter.setClipRegion(region);
    platform::DrawBitmap(painter, QPoint(0, 0), *cache);
    painter.restore();
}

// Sends ResumePaint to every visible windowed child.
void TsPanel::ResumeChildren() {
    for (Control* child : Controls())
        if (child->IsWindowed() && child->Widget()->isVisible())
            SendSkinCommand<SkinCmdResumePaint>(child);
}

// ---- Commands and events ----------------------------------------------------

void TsPanel::PassToChildren(platform::Message& message) {
    // Sends the same message, with its parameters, to each child not being destroyed.
    for (Control* child : Controls())
        if (!(child->ComponentState & csDestroying))
            child->Perform(message.Msg, message.WParam, message.LParam);
}

// Only SM_ALPHACMD messages are handled here. ours is true when the command's argument is this
// panel's skin manager. A new skin reaches the children before the panel, while removal and
// refresh are handled by the panel first. Commands with no case of their own go to skinData_.
void TsPanel::WndProc(platform::Message& message) {
    if (message.Msg != platform::SM_ALPHACMD)
        return;
    const bool ours = SkinCmdNewSkin::ArgumentOf(message) == skinData_.SkinManager();
    switch (platform::AlphaCommand(message.WParam)) {
    case SkinCmdNewSkin::Number:
        PassToChildren(message);
        if (ours) {
            skinData_.HandleSkinCommand(message);
            update();
        }
        return;
    case SkinCmdRemoveSkin::Number:
        if (ours) {
            skinData_.HandleSkinCommand(message);
            update();
        }
        PassToChildren(message);
        return;
    case SkinCmdRefresh::Number:
        if (ours) {
            skinData_.HandleSkinCommand(message);
            // A refresh that arrives during loading updates the skin data but does not schedule a
            // repaint.
            if (!(ComponentState & csLoading))
                update();
        }
        PassToChildren(message);
        return;
    case SkinCmdIsSkinned::Number:
        SkinCmdIsSkinned::Reply(message, true);
        return;
    case SkinCmdGetBgInfo::Number:
        if (BackgroundRequest* request = SkinCmdGetBgInfo::ArgumentOf(message))
            AnswerBackground(*request);
        return;
    case SkinCmdResumePaint::Number:
        // Releases the hold and repaints at once unless skinData_ still waits. The children are
        // resumed either way.
        if (skinData_.PaintHeld()) {
            skinData_.ReleasePaint();
            if (!skinData_.WaitsToPaint())
                repaint();
        }
        ResumeChildren();
        return;
    case SkinCmdIsBgNotReady::Number:
        SkinCmdIsBgNotReady::Reply(message, skinData_.IsPaintDeferred());
        return;
    default:
        break;
    }
    skinData_.HandleSkinCommand(message);
}

// A child's background: the panel's picture, made fresh when a child asks
// before it is ready.
void TsPanel::AnswerBackground(BackgroundRequest& request) {
    // The picture is rebuilt only when it is stale or clipped and painting is not deferred. A
    // fully see-through panel without a normal-state border skips the rebuild. The reply always
    // describes the Normal state.
    const TsSkinManager* m = skinData_.SkinManager();
    const bool seeThrough =
        skinData_.IsSkinned() && m->SectionTable()[skinData_.SectionIndex].Transparency == 100;
    const bool borderWhenNormal =
        m && m->IsValidMask(skinData_.BorderMaskIndex) &&
        !HasBorderFill(m->MaskTable()[skinData_.BorderMaskIndex], NoneWhenNormal);
    if ((skinData_.CacheStale() || skinData_.ClippedByParent) && !skinData_.IsPaintDeferred() &&
        (!seeThrough || borderWhenNormal))
        RenderPanelPicture();
    skinData_.FillBackgroundInfo(request, VisualState::Normal);
}

void TsPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    skinData_.HandleControlEvent(ControlEvent::Resized);
}

void TsPanel::moveEvent(QMoveEvent* event) {
    QFrame::moveEvent(event);
    // With non-zero transparency the parent's picture behind the panel shifts on a move, so the
    // cached picture is marked stale.
    if (skinData_.IsSkinned() &&
        skinData_.SkinManager()->SectionTable()[skinData_.SectionIndex].Transparency != 0)
        skinData_.MarkCacheStale();
    skinData_.HandleControlEvent(ControlEvent::Moved);
}

void TsPanel::showEvent(QShowEvent* event) {
    // Shown again, the panel renders afresh and may paint at once.
    skinData_.HandleControlEvent(ControlEvent::Shown);
    QFrame::showEvent(event);
}

void TsPanel::hideEvent(QHideEvent* event) {
    skinData_.HandleControlEvent(ControlEvent::Hidden);
    QFrame::hideEvent(event);
}

void TsPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // A change of the enabled state asks the skin data for a repaint.
    if (event->type() == QEvent::EnabledChange)
        skinData_.RequestRepaint();
}

} // namespace skin
