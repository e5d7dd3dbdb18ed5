/*
 * Gives each skinned control its part in the skin: which section it draws from, what colours and
 * backgrounds it shows and hands to its children, and how it reacts to skin commands and window
 * events. SetSkinSection and AssignDefaultSection pick a section, and ResolveSection binds it.
 * Binding also recomputes the plain-background flag, which parents and children read through the
 * child-state command. Backgrounds are asked for upward: a control calls AskParentBackground, and
 * the parent answers in HandleSkinCommand through FillBackgroundInfo or
 * BackgroundColorForChildren, which may ask their own parents in turn. Repaints come from
 * MarkCacheStale followed by Invalidate, and are skipped while the host is loading or being
 * destroyed.
 */
#include "skin/draw/TsCommonData.h"

#include "skin/data/Blend.h"
#include "skin/data/ColorShift.h"
#include "skin/draw/SkinPaint.h"

#include <algorithm>

namespace skin {

using platform::Control;

namespace {

// The fallback colour wherever there is no host, parent or manager to ask; it is the platform's
// system button-face colour.
RgbColor ButtonFace() {
    return RgbColor{platform::GetSysColor(platform::COLOR_BTNFACE)};
}

// The colour a parent shows its children: its answer to command 21 when it
// handles skin commands, else its own colour.
RgbColor ParentBackgroundColor(Control* parent) {
    // A null parent answers with the button face, so callers may pass Parent() without checking
    // it.
    if (!parent)
        return ButtonFace();
    // A parent that answers skin commands gives the colour it shows its children (its
    // BackgroundColorForChildren); any other parent is taken at its plain Color.
    if (AnswersSkinCommands(parent))
        return SendSkinCommand<SkinCmdGetBgColor>(parent);
    return ToRgb(SkinColor{parent->Color()});
}

// Used when a transparent control has no parent to ask: the default manager's global colour, or
// the button face when there is no default manager.
RgbColor DefaultGlobalColor() {
    const TsSkinManager* m = TsSkinManager::DefaultManager();
    return m ? RgbColor{m->GlobalColor()} : ButtonFace();
}

struct KindRange {
    int From, To;
};
// True when kind lies in any of the inclusive ranges; e.g. kind 80 matches {76, 84}, and kind 85
// matches none of the edit ranges.
bool InRanges(int kind, std::initializer_list<KindRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [kind](KindRange r) { return kind >= r.From && kind <= r.To; });
}

} // namespace

// A Picture answer keeps its bitmap and offsets; every other kind, None included, becomes a colour
// answer built from Color.
ParentCacheInfo BackgroundRequest::ToParentCache() const {
    if (Kind == BackgroundAnswer::Picture)
        return ParentCacheInfo::Picture(Bitmap, OffsetX, OffsetY);
    return ParentCacheInfo::Color(Color);
}

// Edit kinds are the ones whose host Color and Font take the skin's colours in ApplySkinColors and
// go back to window colours in OnRemoveSkin.
bool IsEditKind(int kind) {
    return InRanges(kind, {{2, 18}, {41, 41}, {76, 84}, {96, 96}, {131, 140}});
}

// Container kinds never become MouseInside, and only they can carry sfPlainBackground.
bool IsContainerKind(int kind) {
    return InRanges(kind, {{19, 19}, {51, 74}, {110, 110}, {141, 161}});
}

// Rows are tried in order and the first row whose ranges hold the kind wins, so a kind in no row
// yields an empty string; e.g. kind 12 gives COMBOBOX and kind 9 matches nothing. The table need
// not agree with IsEditKind: kind 81 is an edit kind but paints from COMBOBOX, and 85 paints from
// EDIT but is not an edit kind.
QString DefaultSectionOfKind(int kind) {
    struct Row {
        std::initializer_list<KindRange> Kinds;
        const char* Section;
    };
    static const Row rows[] = {
        {{{2, 8},
          {10, 10},
          {41, 41},
          {76, 76},
          {78, 78},
          {83, 85},
          {96, 96},
          {131, 131},
          {140, 140},
          {227, 227}},
         "EDIT"},
        {{{11, 18}, {81, 82}}, "COMBOBOX"},
        {{{19, 19}}, "BAR"},
        {{{20, 20}}, "BARTITLE"},
        {{{32, 32}, {152, 152}}, "CHECKBOX"},
        {{{33, 33}}, "RADIOBUTTON"},
        {{{51, 51}, {59, 59}, {68, 68}, {73, 73}}, "PANEL"},
        {{{52, 52}, {58, 58}}, "PANEL_LOW"},
        {{{53, 54}, {60, 60}}, "TOOLBAR"},
        {{{56, 56}}, "DRAGBAR"},
        {{{57, 57}}, "TABSHEET"},
        {{{74, 74}, {226, 226}}, "GROUPBOX"},
        {{{75, 75}}, "SPLITTER"},
        {{{92, 92}, {95, 95}}, "SPEEDBUTTON"},
        {{{93, 94}}, "BUTTON"},
        {{{98, 98}}, "TOOLBUTTON"},
        {{{141, 141}, {143, 143}}, "PAGECONTROL"},
        {{{151, 151}}, "STATUSBAR"},
        {{{161, 161}}, "GAUGE"},
        {{{165, 165}}, "TRACKBAR"},
    };
    for (const Row& row : rows)
        if (InRanges(kind, row.Kinds))
            return QString::fromLatin1(row.Section);
    return QString();
}

// ---------------------------------------------------------------------------
// Life and binding
// ---------------------------------------------------------------------------

TsCommonData::TsCommonData(Control* host, bool createCache)
    : PaintCache(createCache), host_(host) {}

TsCommonData::~TsCommonData() = default;

// A null host counts as neither loading nor destroying, so data without a host is treated as fully
// built.
bool TsCommonData::HostLoading() const {
    return host_ && (host_->ComponentState & Control::csLoading);
}

bool TsCommonData::HostDestroying() const {
    return host_ && (host_->ComponentState & Control::csDestroying);
}

// All three must hold: a manager with a skin in force, a bound section, and a host not being
// destroyed. A true result therefore means Section() is non-null, which DependsOnParentBackground
// and the Resized event rely on.
bool TsCommonData::IsSkinned() const {
    return SkinInForce(SkinManager()) && Section() && !HostDestroying();
}

// When Rename reports false nothing else happens. With no manager or an empty section table the
// index becomes -1, which AnnounceSectionChange turns into a remove-skin command instead of a
// refresh.
void TsCommonData::SetSkinSection(const QString& section) {
    if (!Rename(section))
        return;
    const TsSkinManager* m = SkinManager();
    if (!m || m->SectionTable().empty())
        SectionIndex = -1;
    else
        ResolveSection();
    // The host hears of the change only once it has a parent and is neither loading nor being
    // destroyed.
    if (host_ && !HostLoading() && host_->Parent() && !HostDestroying())
        AnnounceSectionChange();
}

// The cache is marked stale before rebinding so nothing paints from the old section's picture.
// StateFlags are cleared, and the plain-background flag is recomputed only when Bind succeeds, so
// a failed bind leaves every flag clear.
void TsCommonData::ResolveSection() {
    MarkCacheStale();
    const bool bound = Bind();
    StateFlags = 0;
    if (bound)
        UpdateContainerState(false);
}

// An explicit section is kept and only rebound. Otherwise the kind's default section is used,
// falling back to the host's class name; e.g. kind 33 gives RADIOBUTTON.
void TsCommonData::AssignDefaultSection() {
    if (!SkinSection().isEmpty()) {
        ResolveSection();
        return;
    }
    QString section = DefaultSectionOfKind(ControlKind);
    if (section.isEmpty() && host_)
        section = host_->ClassName();
    SetSkinSection(section);
}

// Skin colours are applied only when the control is skinned and parented and its host has finished
// loading; no repaint is asked for here.
void TsCommonData::InitAfterLoad() {
    AssignDefaultSection();
    if (!IsSkinned() || !host_ || !host_->Parent() || HostLoading())
        return;
    ApplySkinColors(false);
}

// Either change reapplies colours with a repaint. While the value is on, ApplySkinColors leaves
// the host's Color alone, but the font still follows the skin unless customFont_ is set.
void TsCommonData::SetCustomColor(bool value) {
    if (value == customColor_)
        return;
    customColor_ = value;
    ApplySkinColors(true);
}

// Identical values return early. Otherwise InitAfterLoad carries the new hue and saturation into
// the host's colour and font, and a repaint follows.
void TsCommonData::SetHueSaturation(int hue, int saturation) {
    if (hue == hueOffset_ && saturation == saturation_)
        return;
    hueOffset_ = hue;
    saturation_ = saturation;
    InitAfterLoad();
    RequestRepaint();
}

// Each setter keeps the other value, so SetHueOffset(30) with a saturation of 10 calls
// SetHueSaturation(30, 10).
void TsCtrlSkinData::SetHueOffset(int value) {
    SetHueSaturation(value, Saturation());
}

void TsCtrlSkinData::SetSaturation(int value) {
    SetHueSaturation(HueOffset(), value);
}

// ---------------------------------------------------------------------------
// Colours and backgrounds
// ---------------------------------------------------------------------------

void TsCommonData::ApplySkinColors(bool repaint) {
    // Only edit kinds take the skin's colours into the host; for every other kind the host's Color
    // and Font are left untouched.
    if (!host_ || !IsSkinned() || !IsEditKind(ControlKind))
        return;
    const TsGeneralData& d = *Section();
    // Each skin colour is shifted in hue first and changed in saturation second, using the
    // control's own offsets.
    auto changed = [&](int32_t c) {
        return ChangeSaturation(ChangeHue(c, hueOffset_), saturation_);
    };
    if (!customColor_) {
        const int32_t color = changed(Value(d.Color));
        // The setters run only when the value differs, so reapplying the same skin makes no
        // further host change.
        if (host_->Color() != color)
            host_->SetColor(color);
    }
    if (!customFont_) {
        // The text colour comes from the first state's font colours.
        const int32_t fontColor = changed(Value(d.StateData[0].FontColors.Text));
        if (host_->Font().Color != fontColor) {
            platform::TFont font = host_->Font();
            font.Color = fontColor;
            host_->SetFont(font);
        }
    }
    if (repaint)
        RequestRepaint();
}

// Disabled or dying hosts are never hot. Focus makes a control hot, whether it is tracked in
// HasFocus or read from a windowed host; the mouse alone does so only for non-container kinds.
bool TsCommonData::IsHot() const {
    if (!host_ || HostDestroying() || !host_->Enabled())
        return false;
    if (HasFocus || (host_->IsWindowed() && host_->Focused()))
        return true;
    return MouseInside && !IsContainerKind(ControlKind);
}

RgbColor TsCommonData::OwnRgb() const {
    return host_ ? ToRgb(SkinColor{host_->Color()}) : ButtonFace();
}

// Without a section, with a custom colour or when unskinned, the host's own colour stands. When
// the state's transparency is above zero, the state colour goes to SeenThrough together with the
// parent's background colour instead of being returned as it is.
RgbColor TsCommonData::GetStateColor(VisualState state) const {
    const TsGeneralData* d = Section();
    if (!d || customColor_ || !IsSkinned())
        return OwnRgb();
    const TsGenState& look = LookFor(*d, state);
    const RgbColor c = ToRgb(look.Color);
    if (look.Transparency <= 0)
        return c;
    return SeenThrough(ParentBackgroundColor(host_ ? host_->Parent() : nullptr), c,
                       look.Transparency);
}

RgbColor TsCommonData::BackgroundColorForChildren() const {
    const TsGeneralData* d = Section();
    if (!host_ || !d || !IsSkinned())
        return OwnRgb();
    const RgbColor own = ToRgb(d->Color);
    // Transparency is clamped to 0..100, so 150 is treated as 100. At 0 the section colour stands.
    // At 100 the parent's colour is taken, falling back to the parent's plain Color when the
    // parent answers kNoColor. In between, the parent colour (or the control's own colour when
    // there is no parent) goes to SeenThrough with the section colour.
    const int t = std::clamp(d->Transparency, 0, 100);
    Control* parent = host_->Parent();
    if (t == 0)
        return own;
    if (t == 100) {
        if (!parent)
            return OwnRgb();
        const RgbColor answer = ParentBackgroundColor(parent);
        return answer == kNoColor ? ToRgb(SkinColor{parent->Color()}) : answer;
    }
    return SeenThrough(parent ? ParentBackgroundColor(parent) : OwnRgb(), own, t);
}

bool TsCommonData::DependsOnParentBackground() const {
    // Unskinned, host-less or disabled controls are reported as depending on the parent. Past this
    // check IsSkinned holds, so Section() is non-null. An opaque section never depends; a
    // transparent one depends only when its parent reports itself transparent.
    if (!IsSkinned() || !host_ || !host_->Enabled())
        return true;
    if (Section()->Transparency <= 0)
        return false;
    Control* parent = host_->Parent();
    return parent && (SendSkinCommand<SkinCmdIsTransparent>(parent) & 0x7F) != 0;
}

bool TsCommonData::NeedsComplexBackground() const {
    const TsGeneralData* d = Section();
    if (!d)
        return false;
    const TsSkinManager* m = SkinManager();
    // Border masks more than 20 pixels wide in total along either axis count as complex; e.g. left
    // 12 plus right 10 gives 22. A fully transparent section is complex unless its parent reports
    // a plain background, and partial transparency always is. Otherwise any image or gradient
    // share makes the background complex.
    if (m->IsValidMask(BorderMaskIndex) &&
        (m->MaskLeftWidth(BorderMaskIndex) + m->MaskRightWidth(BorderMaskIndex) > 20 ||
         m->MaskTopWidth(BorderMaskIndex) + m->MaskBottomWidth(BorderMaskIndex) > 20))
        return true;
    if (d->Transparency == 100) {
        Control* parent = host_ ? host_->Parent() : nullptr;
        if (!parent || !(SendSkinCommand<SkinCmdChildState>(parent) & sfPlainBackground))
            return true;
    } else if (d->Transparency != 0) {
        return true;
    }
    return d->ImagePercent != 0 || d->GradientPercent != 0;
}

void TsCommonData::UpdateContainerState(bool recurse) {
    // The flag is cleared first so a control that no longer qualifies loses it. With recurse, each
    // child of a windowed host is told to recompute its own state (argument 1 of the child-state
    // command), which carries the update down through nested containers.
    StateFlags &= ~sfPlainBackground;
    // Of the containers only panels, frames and scrolling boxes may be plain.
    if (IsContainerKind(ControlKind) && !NeedsComplexBackground())
        StateFlags |= sfPlainBackground;
    if (recurse && host_ && host_->IsWindowed())
        for (Control* child : host_->Controls())
            SendSkinCommand<SkinCmdChildState>(child, 1);
}

// A solid, opaque look answers its state colour. An opaque look with a gradient or image answers
// its cached picture, or kNoColor when the cache is empty. A fully transparent look answers its
// own cache only when it has a fresh, non-plain one, and otherwise passes on the parent's answer.
// Partial transparency answers the cache or kNoColor.
void TsCommonData::FillBackgroundInfo(BackgroundRequest& request, VisualState state) const {
    const TsGeneralData* d = Section();
    if (!d || !IsSkinned() || customColor_) {
        request.Kind = BackgroundAnswer::Color;
        request.Color = OwnRgb();
        return;
    }
    const TsGenState& look = LookFor(*d, state);
    const int t = look.Transparency, g = look.GradientPercent, i = look.ImagePercent;
    // g <= 0 and i < 1 mean that neither a gradient nor an image applies.
    if (t == 0 && g <= 0 && i < 1) {
        request.Kind = BackgroundAnswer::Color;
        request.Bitmap = CacheBitmap();
        request.Color = GetStateColor(state);
        return;
    }
    const bool haveCache = CacheBitmap() && !CacheBitmap()->Empty();
    if (t == 0) {
        // This colour stays in the request alongside the Picture answer set below.
        request.Color = RgbColor{SkinManager()->GlobalColor()};
        if (!haveCache) {
            request.Color = kNoColor;
            request.Kind = BackgroundAnswer::Color;
            return;
        }
    } else if (t == 100) {
        if ((StateFlags & sfPlainBackground) || !haveCache || CacheStale()) {
            // Nothing of its own to give: the parent answers, and the
            // answer is moved to where this control lies in it.
            Control* parent = host_ ? host_->Parent() : nullptr;
            if (!parent) {
                request.Kind = BackgroundAnswer::Color;
                request.Color = DefaultGlobalColor();
                return;
            }
            // The parent answers from its own picture's origin; adding this control's place in the
            // parent moves the offsets to this control, e.g. parent offsets (0, 0) and bounds at
            // (30, 40) give (30, 40).
            AskParentBackground(request, parent);
            if (request.Kind == BackgroundAnswer::Picture) {
                const QRect bounds = host_->BoundsRect();
                request.OffsetX += bounds.left();
                request.OffsetY += bounds.top();
            }
            return;
        }
    } else if (!haveCache) {
        request.Color = kNoColor;
        request.Kind = BackgroundAnswer::Color;
        return;
    }
    // The control's own cache is answered from its origin, so the offsets are reset to 0.
    request.Kind = BackgroundAnswer::Picture;
    request.Bitmap = CacheBitmap();
    request.OffsetX = request.OffsetY = 0;
}

// Kind is reset to None so that a parent which ignores the command leaves it there, which selects
// the colour fallback. A parent colour answer of 0 is treated as no answer and replaced by the
// parent's plain Color.
void AskParentBackground(BackgroundRequest& request, Control* parent) {
    request.Kind = BackgroundAnswer::None;
    if (!parent) {
        request.Kind = BackgroundAnswer::Color;
        request.Color = DefaultGlobalColor();
        return;
    }
    SendSkinCommand<SkinCmdGetBgInfo>(parent, &request);
    if (request.Kind != BackgroundAnswer::None)
        return;
    // The parent gave nothing: its colour serves.
    request.Kind = BackgroundAnswer::Color;
    const RgbColor answer =
        AnswersSkinCommands(parent) ? SendSkinCommand<SkinCmdGetBgColor>(parent) : RgbColor{0};
    request.Color = answer != RgbColor{0} ? answer : ToRgb(SkinColor{parent->Color()});
}

// A skinned, parented control gets whatever its parent answers; any other gets its own
// Normal-state colour.
ParentCacheInfo TsCommonData::GetParentCache() const {
    if (IsSkinned() && host_ && host_->Parent()) {
        BackgroundRequest request;
        AskParentBackground(request, host_->Parent());
        return request.ToParentCache();
    }
    return ParentCacheInfo::Color(GetStateColor(VisualState::Normal));
}

// ---------------------------------------------------------------------------
// Painting state
// ---------------------------------------------------------------------------

bool TsCommonData::IsPaintDeferred() const {
    // Without a manager nothing is deferred. A control that paints a plain colour and is not hot
    // keeps whatever hold it already has. One that needs a picture stays held if it already is,
    // and otherwise waits while its parent reports its background not ready.
    if (!SkinManager())
        return false;
    const bool needsPicture = !(StateFlags & sfPlainBackground) || IsHot();
    if (!needsPicture || !host_ || HostDestroying())
        return PaintHeld();
    if (!PaintHeld() && host_->Parent())
        return SendSkinCommand<SkinCmdIsBgNotReady>(host_->Parent());
    return true;
}

// A stale cache plus Invalidate makes the next paint rebuild the picture; an unparented host only
// has its cache marked.
void TsCommonData::RequestRepaint() {
    if (!host_ || HostDestroying() || HostLoading())
        return;
    MarkCacheStale();
    if (host_->Parent())
        host_->Invalidate();
}

// Data without a host only has the picture made, not sized.
void TsCommonData::PrepareCacheBitmap() {
    MakeCachePicture();
    if (host_)
        SizeCache(host_->BoundsRect().size());
}

// ---------------------------------------------------------------------------
// Commands and events
// ---------------------------------------------------------------------------

bool TsCommonData::HandleSkinCommand(platform::Message& message) {
    // Only SM_ALPHACMD messages are examined. True means the command was answered here; false lets
    // the host go on handling it, as happens for the manager commands and the parent-background
    // notice.
    if (message.Msg != platform::SM_ALPHACMD)
        return false;
    // The command's small argument; for the parent-background notice, 1 asks for an immediate
    // Invalidate.
    const uint16_t small = platform::AlphaArgument(message.WParam);
    switch (platform::AlphaCommand(message.WParam)) {
    case SkinCmdNewSkin::Number:
    case SkinCmdRemoveSkin::Number:
    case SkinCmdRefresh::Number:
        OnManagerCommand(message);
        return false;
    case SkinCmdIsSkinned::Number:
        SkinCmdIsSkinned::Reply(message, true);
        return true;
    case SkinCmdIsBgNotReady::Number:
        SkinCmdIsBgNotReady::Reply(message, CacheStale() || PaintHeld());
        return true;
    case SkinCmdIsTransparent::Number:
        // With no section the command is still consumed, but no reply is set.
        if (Section())
            SkinCmdIsTransparent::Reply(message, AnswerIsTransparent());
        return true;
    case SkinCmdParentBgChanged::Number:
        OnParentBackgroundChanged(small == 1);
        return false;
    case SkinCmdGetBgColor::Number:
        SkinCmdGetBgColor::Reply(message, BackgroundColorForChildren());
        return true;
    case SkinCmdGetSectionIndex::Number:
        if (int* index = SkinCmdGetSectionIndex::ArgumentOf(message))
            *index = SectionIndex;
        return true;
    case SkinCmdGetBgInfo::Number:
        if (BackgroundRequest* request = SkinCmdGetBgInfo::ArgumentOf(message))
            FillBackgroundInfo(*request, VisualState::Normal);
        return true;
    case SkinCmdChildState::Number:
        if (SkinCmdChildState::ArgumentOf(message) == 1)
            UpdateContainerState(true);
        else
            SkinCmdChildState::Reply(message, StateFlags);
        return true;
    default:
        return false;
    }
}

// A new skin, its removal or a refresh, from this control's manager.
void TsCommonData::OnManagerCommand(const platform::Message& message) {
    // Commands from another manager are ignored; the argument read through SkinCmdNewSkin serves
    // for all three manager commands.
    if (SkinCmdNewSkin::ArgumentOf(message) != SkinManager())
        return;
    if (SkinCmdNewSkin::Is(message)) {
        ResolveSection();
        // This runs even when the bind failed, and then simply clears sfPlainBackground again.
        UpdateContainerState(false);
        // The new skin has reached the control: it may paint again.
        ReleasePaint();
    } else if (SkinCmdRemoveSkin::Is(message)) {
        OnRemoveSkin();
    } else {
        // A refresh marks the cache stale, lets painting resume, reapplies edit colours with a
        // repaint and recomputes the plain flag.
        MarkCacheStale();
        ReleasePaint();
        ApplySkinColors(true);
        UpdateContainerState(false);
    }
}

// Tells the host its section changed: a refresh when it has one, else the
// skin's removal.
void TsCommonData::AnnounceSectionChange() {
    if (SectionIndex >= 0)
        SendSkinCommand<SkinCmdRefresh>(host_, SkinManager());
    else
        SendSkinCommand<SkinCmdRemoveSkin>(host_, SkinManager());
}

// After unbinding, painting is held and the cached pixels are dropped. Edit kinds go back to
// window colours unless their colour or font is custom; other windowed hosts reset the font colour
// of their plain labels.
void TsCommonData::OnRemoveSkin() {
    Unbind();
    HoldPaint();
    DropCachePixels();
    if (host_ && IsEditKind(ControlKind)) {
        if (!customColor_)
            host_->SetColor(platform::clWindow);
        if (!customFont_) {
            platform::TFont font = host_->Font();
            font.Color = platform::clWindowText;
            host_->SetFont(font);
        }
        host_->Invalidate();
    } else if (host_ && host_->IsWindowed()) {
        ResetLabelFonts();
    }
}

// Plain labels go back to the window-text colour.
void TsCommonData::ResetLabelFonts() {
    // Only non-windowed children that do not answer skin commands and whose class name ends in
    // Label are changed.
    for (Control* child : host_->Controls())
        if (!child->IsWindowed() && !AnswersSkinCommands(child) &&
            child->ClassName().endsWith(QStringLiteral("Label"))) {
            platform::TFont font = child->Font();
            font.Color = platform::clWindowText;
            child->SetFont(font);
        }
}

// Called only when Section() is non-null. A fully transparent control with a parent passes on the
// parent's answer, masked the same way its callers mask it. Otherwise it is transparent when it
// has a gradient or image share, or when it depends on its parent.
intptr_t TsCommonData::AnswerIsTransparent() const {
    const TsGeneralData* d = Section();
    Control* parent = host_ ? host_->Parent() : nullptr;
    if (d->Transparency == 100 && parent)
        return SendSkinCommand<SkinCmdIsTransparent>(parent) & 0x7F;
    return (d->GradientPercent + d->ImagePercent > 0) || DependsOnParentBackground();
}

// Children are told only when this control's own background depends on the parent, so the notice
// stops at the first opaque control; children being destroyed are skipped.
void TsCommonData::OnParentBackgroundChanged(bool repaint) {
    const bool depends = DependsOnParentBackground();
    if (depends)
        MarkCacheStale();
    if (repaint && host_)
        host_->Invalidate();
    if (depends && host_)
        for (Control* child : host_->Controls())
            if (!(child->ComponentState & Control::csDestroying))
                SendSkinCommand<SkinCmdParentBgChanged>(child);
}

bool TsCommonData::HandleControlEvent(ControlEvent event) {
    const TsGeneralData* d = Section();
    // Edits with more than one state look different when hot or focused, so only they repaint on
    // focus and mouse changes.
    const bool editWithStates = IsEditKind(ControlKind) && d && d->StateCount > 1;
    switch (event) {
    case ControlEvent::Moved:
        // A move shifts where the parent's picture lies behind the control, so a dependent control
        // sends the parent-background notice to its own host with small argument 1, which makes it
        // invalidate.
        if (DependsOnParentBackground()) {
            MarkCacheStale();
            SendSkinCommand<SkinCmdParentBgChanged>(host_, {}, 1);
        }
        return false;
    case ControlEvent::Resized:
        if (IsSkinned()) {
            MarkCacheStale();
            // A resize stretches the gradient again, so the children of a windowed host are told
            // that their parent's background changed.
            if (d->GradientPercent > 0 && host_ && host_->IsWindowed())
                for (Control* child : host_->Controls())
                    if (!(child->ComponentState & Control::csDestroying))
                        SendSkinCommand<SkinCmdParentBgChanged>(child, {}, 1);
        }
        return false;
    case ControlEvent::FocusGained:
    case ControlEvent::FocusLost:
        if (host_ && host_->IsWindowed()) {
            MarkCacheStale();
            // Focus is tracked only for windowed hosts.
            HasFocus = event == ControlEvent::FocusGained;
            if (editWithStates)
                host_->Invalidate();
        }
        return false;
    case ControlEvent::Disabled:
        // A disabled control drops both hover and focus, so IsHot stays false until new events set
        // them again.
        MouseInside = HasFocus = false;
        return false;
    case ControlEvent::ContextMenu:
        // Pop-up menus are skinned by the menu support of the manager.
        return false;
    case ControlEvent::UiStateUpdate:
        return IsSkinned();
    case ControlEvent::ChildCreated:
        return false;
    case ControlEvent::Shown:
        // A text box shows the skin's colours (unless given its own) from
        // its first paint, whatever colour it was made with.
        ApplySkinColors(false);
        // Showing a control that has a cache picture releases any paint hold and forces a fresh
        // picture.
        if (HasCachePicture()) {
            ReleasePaint();
            MarkCacheStale();
        }
        return false;
    case ControlEvent::Hidden:
        DropCachePixels();
        return false;
    case ControlEvent::MouseEntered:
        // Containers never become MouseInside, which matches IsHot.
        if (!IsContainerKind(ControlKind))
            MouseInside = true;
        if (IsSkinned()) {
            if (editWithStates && host_) {
                MarkCacheStale();
                host_->Invalidate();
            }
        }
        return false;
    case ControlEvent::MouseLeft:
        if (!IsSkinned())
            return false;
        if (!IsContainerKind(ControlKind))
            MouseInside = false;
        // Hidden hosts are not invalidated on leave.
        if (editWithStates && host_ && host_->Visible()) {
            MarkCacheStale();
            host_->Invalidate();
        }
        return false;
    }
    return false;
}

} // namespace skin
