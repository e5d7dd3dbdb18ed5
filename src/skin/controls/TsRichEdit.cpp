/*
 * A rich text box that takes its colours from the skin's "EDIT" section. When disabled, it blends
 * the text colour toward the background and dims the viewport. Remove-skin commands restore the
 * window text colour before the shared text-box handling runs, and pasting goes through the shared
 * guard.
 */
#include "skin/controls/TsRichEdit.h"

#include <QEvent>
#include <QPainter>

namespace skin {

// Mixes each 8-bit channel as (font*127 + background*129) >> 8. For example, font 0 on background
// 255 gives 128, and font 255 on background 0 gives 126.
platform::TColor DisabledRichTextColor(platform::TColor font, platform::TColor background) {
    const uint32_t a = platform::ColorToRGB(font), b = platform::ColorToRGB(background);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((a >> shift) & 0xFF) * 127 + ((b >> shift) & 0xFF) * 129) >> 8) << shift;
    return platform::TColor(out);
}

// Sets the default colour, the section, the font and the colour, applies EditStyle, and only then
// calls ControlBuilt.
TsRichEdit::TsRichEdit(QWidget* parent) : TextBoxWidget(parent) {
    color_ = platform::clWindow;
    skinData_.ControlKind = KindMemo;
    skinData_.SetSkinSection(QStringLiteral("EDIT"));
    FontChanged();
    ColorChanged();
    EditStyle::Apply(this);
    skinData_.ControlBuilt();
}

TsRichEdit::~TsRichEdit() {
    ComponentState |= csDestroying;
}

void TsRichEdit::WndProc(platform::Message& message) {
    // The colour reset is skipped when the user set the font.
    if (SkinCmdRemoveSkin::Is(message) && !skinData_.CustomFont()) {
        // The text takes the font's colour back with the skin gone.
        platform::TFont font = Font();
        font.Color = platform::clWindowText;
        SetFont(font);
    }
    // Commands that BoxSkinCommand does not take go to skinData_.
    if (!BoxSkinCommand(message))
        skinData_.HandleSkinCommand(message);
}

void TsRichEdit::ColorChanged() {
    SetBoxBaseColor(this, color_);
}

// Skipped when unskinned or when the colour is custom. The background becomes the section colour
// first, so Color() in the disabled blend already returns that colour. The text colour is taken
// from StateData[0].
void TsRichEdit::ApplyStateColors() {
    if (!BoxSkinned() || skinData_.CustomColor())
        return;
    const TsGeneralData& d = skinData_.SkinManager()->SectionTable()[skinData_.SectionIndex];
    SetColor(Value(d.Color));
    const platform::TColor text = Value(d.StateData[0].FontColors.Text);
    platform::TFont font = Font();
    font.Color = isEnabled() ? text : DisabledRichTextColor(text, Color());
    SetFont(font);
}

void TsRichEdit::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    if (!isEnabled() && BoxSkinned()) {
        QPainter painter(viewport());
        // The last argument is the viewport's origin in widget coordinates.
        DimLikeDisabled(painter, viewport()->rect(), viewport()->mapTo(this, QPoint(0, 0)));
    }
}

bool TsRichEdit::canInsertFromMimeData(const QMimeData* source) const {
    return BoxCanPaste(source);
}

void TsRichEdit::insertFromMimeData(const QMimeData* source) {
    BoxPaste(textCursor(), source);
}

} // namespace skin
