/*
 * Paints a control's skin section and its caption on top of the section-painting routines.
 * RenderLayers lays the background, the corner images and the border for both section entry
 * points. RenderSection then recolours the target by the control's hue offset and saturation.
 * RenderPanelSection first asks the container for its parent's background and hands that on in the
 * request. The two text functions draw contour copies and then the text, and restore the canvas
 * font afterwards.
 */
#include "skin/draw/ControlPaint.h"

#include "skin/data/Blend.h"
#include "skin/data/ColorShift.h"
#include "skin/draw/SkinPaint.h"

namespace skin {

namespace {

// Hue is shifted before saturation, over the whole bitmap.
void ChangeColours(platform::Bitmap& b, const TsCommonData& data) {
    ApplyHueToBitmap(b, data.HueOffset());
    ApplySaturationToBitmap(b, data.Saturation());
}

// Shared by both: background, corners and border. Answers whether a
// border was drawn.
bool RenderLayers(const TsCommonData& data, const PaintRequest& request, KeyPixels keys) {
    const TsSkinManager* m = data.SkinManager();
    const QRect r = request.Area();
    // When this returns false, RenderSection can still recolour the target if the state's look is
    // fully opaque.
    if (!m || !m->IsValidSection(data.SectionIndex) || request.Target.Empty() || r.isEmpty() ||
        !request.Target.Rect().contains(r))
        return false;
    const TsGeneralData& d = m->SectionTable()[data.SectionIndex];
    PaintRequest own = request;
    own.Section = data.SectionIndex;
    // The state is clamped against the section once, so the background, corners and border all use
    // the same state.
    own.State = ClampState(d, request.State);
    own.Textures = &data.Textures;
    // The host control's colour replaces the section colour only when CustomColor is set and a
    // host exists. Otherwise kNoColor leaves the section's own look in force.
    own.OwnColor = data.CustomColor() && data.HostControl()
                       ? ToRgb(SkinColor{data.HostControl()->Color()})
                       : kNoColor;
    RenderSectionBackground(*m, own);
    DrawSectionCorners(own.Target, r, own.State, *m, d);
    if (!m->IsValidMask(data.BorderMaskIndex))
        return false;
    const TsMaskData& border = m->MaskTable()[data.BorderMaskIndex];
    // In the normal state, a border whose fill is NoneWhenNormal is not drawn, and the function
    // answers false.
    if (own.State == VisualState::Normal && HasBorderFill(border, NoneWhenNormal))
        return false;
    DrawBorderMask(own.Target, r, keys, own.State, border, own.ParentBehindArea());
    return true;
}

struct TextColours {
    TsFontColors Colours;
    bool Valid = false;
};

// Draws the text in each contour colour one pixel aside, then in the text
// colour; every colour through `change`.
template <typename Change>
void DrawContoured(platform::Canvas& canvas, const QString& text, const TsFontColors& c,
                   uint32_t format, QRect r, Change change) {
    const struct {
        SkinColor Color;
        int Dx, Dy;
    } contours[4] = {{c.Left, -1, 0}, {c.Top, 0, -1}, {c.Right, 1, 0}, {c.Bottom, 0, 1}};
    // The copies go left, top, right, bottom, and each missing colour is skipped. With only Left
    // set, one copy lands at x−1 and the text is drawn over it at x.
    for (const auto& contour : contours) {
        if (contour.Color == kNoSkinColor)
            continue;
        canvas.Font.Color = change(Value(contour.Color));
        QRect shifted = r.translated(contour.Dx, contour.Dy);
        canvas.DrawText(text, shifted, format);
    }
    canvas.Font.Color = change(Value(c.Text));
    canvas.DrawText(text, r, format);
}

} // namespace

void RenderSection(const TsCommonData& data, const PaintRequest& request, KeyPixels keys) {
    const bool border = RenderLayers(data, request, keys);
    const TsSkinManager* m = data.SkinManager();
    if (!m || !m->IsValidSection(data.SectionIndex))
        return;
    // A picture that shows its parent is not recoloured.
    const TsGeneralData& d = m->SectionTable()[data.SectionIndex];
    // The target is recoloured when a border was drawn or the look is opaque. With Transparency 50
    // and no border, nothing is recoloured.
    if (border || LookFor(d, request.State).Transparency == 0)
        ChangeColours(request.Target, data);
}

void RenderPanelSection(const TsCommonData& data, platform::Control* container,
                        const PaintRequest& request) {
    BackgroundRequest asked;
    AskParentBackground(asked, container);
    PaintRequest over = request;
    over.Parent = asked.ToParentCache();
    // Panels always let the parent show through the border's key pixels, and they are never
    // recoloured.
    RenderLayers(data, over, KeyPixels::ShowParent);
}

void DrawSkinText(platform::Canvas& canvas, const QString& text, const TextRequest& how,
                  const TsCommonData& data) {
    QRect r = how.Rect;
    const uint32_t format = how.Format;
    // Empty text returns before the font or clip is touched.
    if (text.isEmpty())
        return;
    const platform::TFont saved = canvas.Font;
    const QRect savedClip = canvas.ClipRect();
    // The clip takes canvas coordinates, so r is moved by the canvas origin.
    canvas.SetClipRect(r.translated(canvas.Origin()));
    canvas.TextBackground = platform::clNone;
    const TsSkinManager* m = data.SkinManager();
    // The underline lasts only for this call, because the saved font is put back at the end.
    if (how.State != VisualState::Normal && data.SkinSection() == QStringLiteral("WEBBUTTON"))
        canvas.Font.Style |= platform::fsUnderline;
    auto change = [&](qint32 c) {
        return ChangeSaturation(ChangeHue(c, data.HueOffset()), data.Saturation());
    };
    // Unskinned controls, custom fonts or a missing manager keep the canvas's own font colour,
    // with no hue or saturation change.
    if (!data.IsSkinned() || data.CustomFont() || !m) {
        canvas.DrawText(text, r, format);
    } else {
        // Check boxes, radio buttons and group boxes would take the colours of
        // an opaque section up their parents; this program has none of them.
        const TsGeneralData& d = m->SectionTable()[data.SectionIndex];
        if (!how.Enabled) {
            // Disabled text mixes its ink with the manager's global colour by kDisabledInk, then
            // gets the hue and saturation change.
            const RgbColor faded =
                MixColors(ToRgb(d.FontColors.Text), m->GlobalColor(), kDisabledInk);
            canvas.Font.Color = change(Value(ToStored(faded)));
            canvas.DrawText(text, r, format);
        } else {
            DrawContoured(canvas, text, LookFor(d, how.State).FontColors, format, r, change);
        }
    }
    canvas.Font = saved;
    canvas.SetClipRect(savedClip);
}

void DrawSectionText(platform::Canvas& canvas, const QString& text, const TextRequest& how,
                     const TsSkinManager* manager, int section) {
    QRect r = how.Rect;
    const uint32_t format = how.Format;
    // Falls back to the default manager, and still draws nothing if there is none.
    if (!manager)
        manager = TsSkinManager::DefaultManager();
    if (text.isEmpty() || !manager || !manager->IsValidSection(section))
        return;
    const platform::TFont saved = canvas.Font;
    canvas.TextBackground = platform::clNone;
    const TsGeneralData& d = manager->SectionTable()[section];
    if (how.Enabled) {
        DrawContoured(canvas, text, LookFor(d, how.State).FontColors, format, r,
                      [](qint32 c) { return c; });
    } else {
        // Disabled text here uses the first state's text colour mixed with the section colour,
        // with no hue change.
        const RgbColor faded =
            MixColors(ToRgb(d.StateData[0].FontColors.Text), ToRgb(d.Color), kDisabledInk);
        canvas.Font.Color = Value(ToStored(faded));
        canvas.DrawText(text, r, format);
    }
    // Only the font is restored; the clip was never changed in this function.
    canvas.Font = saved;
}

} // namespace skin
