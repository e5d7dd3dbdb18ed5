/*
 * Finds what shows behind a skinned control and paints it. ParentBackground first asks the parent
 * with a skin command. A parent that answers skin commands is then asked directly, and otherwise
 * the Qt parent's palette colour is used. BackgroundBehind moves the answer by the control's
 * position, and ShowParent draws the picture's part or fills with the colour.
 */
#include "skin/controls/SkinLink.h"

#include "platform/DrawBitmap.h"

#include <QPainter>
#include <QWidget>

namespace skin {

ParentCacheInfo ParentBackground(const platform::Control& self) {
    platform::Control* parent = self.Parent();
    if (parent) {
        BackgroundRequest request;
        SendSkinCommand<SkinCmdGetBgInfo>(parent, &request);
        if (request.Kind != BackgroundAnswer::None)
            return request.ToParentCache();
        if (AnswersSkinCommands(parent)) {
            AskParentBackground(request, parent);
            return request.ToParentCache();
        }
    }
    // The toolkit paints this parent: its palette's colour is what shows.
    const QWidget* under = self.Widget()->parentWidget();
    const QColor shown = under ? under->palette().color(under->backgroundRole())
                               : platform::ToQColor(platform::clBtnFace);
    return ParentCacheInfo::Color(RgbColor{platform::ColorToRGB(platform::FromQColor(shown))});
}

void ShowParent(QPainter& painter, QRect area, const ParentCacheInfo& behind) {
    // The source rectangle is cut to the bitmap, so any part of the area past the picture's edge
    // is left undrawn.
    if (behind.HasPicture())
        platform::DrawBitmap(painter, area.topLeft(), *behind.Bitmap,
                             QRect(QPoint(behind.OffsetX, behind.OffsetY), area.size())
                                 .intersected(behind.Bitmap->Rect()));
    else
        painter.fillRect(area, ToQColor(behind.FillColor));
}

ParentCacheInfo BackgroundBehind(const platform::Control& self) {
    return ParentBackground(self).Moved(self.BoundsRect().topLeft());
}

} // namespace skin
