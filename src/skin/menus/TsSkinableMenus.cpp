/*
 * Composes skinned menu pictures off-screen: bar items over a band bitmap, and drop-down items
 * over one background picture per drop-down that holds the frame, icon column, optional vertical
 * extra line and see-through corners. The measuring calls (MeasureMenuItem, MeasureBarItem,
 * ItemHeight) size items with a 1×1 scratch canvas. The first drawing call for a drop-down that is
 * given a window size builds its background through FindMenuBackground and BuildMenuBackground.
 * That background is keyed by the drop-down's first item and kept in backgrounds_ until it is
 * cleared or forgotten. Each later item draw reads it for surroundings, parent cache and disabled
 * dimming, then copies its finished bitmap into the target in one piece. Members carry state
 * between calls: iconColumnWidth_ and corners_ describe the last background built, the extraLine
 * fields hold the last QueryExtraLine answer, and skinBorderWidth_ caches until SkinChanged resets
 * it.
 */
#include "skin/menus/TsSkinableMenus.h"

#include "platform/DrawBitmap.h"
#include "skin/draw/ControlPaint.h"
#include "skin/draw/SkinPaint.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace skin {

using platform::Bitmap;
using platform::Canvas;

namespace {

// A canvas on a bitmap whose (0, 0) is the point `origin` of the drop-down's
// client area, so that everything below is written in client coordinates.
struct ClientCanvas : Canvas {
    // The negated origin makes a draw at client point `origin` land on the bitmap's (0, 0).
    ClientCanvas(Bitmap& b, QPoint origin) : Canvas(b) { SetOrigin(-origin); }
};

// A fixed family and height; every measurement and item text in this file starts from this font.
platform::TFont SystemMenuFont() {
    platform::TFont f;
    f.Name = QStringLiteral("Tahoma");
    f.Height = 11;
    return f;
}

// The first run of characters of a caption item's caption without a dash.
QString CaptionTitle(const QString& caption) {
    // The first non-empty piece between dashes wins: "--File-Ops--" gives "File". A caption made
    // only of dashes gives an empty title.
    for (const QString& part : caption.split(u'-', Qt::SkipEmptyParts))
        return part;
    return QString();
}

// An item takes the hot look, background and text alike, when it is
// enabled and chosen.
bool Hot(const TsMenuItem& item, MenuItemLook look) {
    // A disabled item never looks hot, even when the keyboard or mouse has selected it.
    return item.Enabled && look.Selected;
}

} // namespace

TsSkinableMenus::TsSkinableMenus(TsSkinManager* manager) : manager_(manager) {}

TsSkinableMenus::~TsSkinableMenus() = default;

int TsSkinableMenus::SkinBorderWidth() const {
    // The reference writes through to the mutable cache, so a const call can fill it. -1 means not
    // yet measured for this skin.
    int& cached = skinBorderWidth_;
    if (cached < 0) {
        const int mask =
            manager_->FindMaskExact(QStringLiteral("MAINMENU"), QStringLiteral("BORDERSMASK"));
        // No valid border mask gives 0. A valid mask uses its uniform width when that is positive
        // and 3 otherwise: UniformWidth 5 gives 5, UniformWidth 0 gives 3.
        if (!manager_->IsValidMask(mask))
            cached = 0;
        else
            cached = std::max<int>(manager_->MaskTable()[mask].UniformWidth, 0) > 0
                         ? manager_->MaskTable()[mask].UniformWidth
                         : 3;
    }
    return cached;
}

void TsSkinableMenus::SetActive(bool value) {
    // Repeating the current value returns early, so HookMenus is not called twice for the same
    // state.
    if (active_ == value)
        return;
    active_ = value;
    // While the manager is being built, only the flag changes and the menus are not hooked.
    if (HookMenus && !manager_->BeingBuilt())
        HookMenus(value);
}

void TsSkinableMenus::SkinChanged() {
    // Old backgrounds were drawn with the previous skin, and the border width must be measured
    // again, so both are dropped before the menus are switched on or off.
    ClearBackgrounds();
    skinBorderWidth_ = -1;
    SetActive(manager_->SkinData().SkinReady);
}

int TsSkinableMenus::Section(const char* name) const {
    return manager_->FindSection(QString::fromLatin1(name));
}

void TsSkinableMenus::ForgetBackground(const MenuBackground* background) {
    // The record is destroyed here, so any pointer a caller still holds to it no longer points to
    // a live background.
    std::erase_if(backgrounds_, [&](const auto& b) { return b.get() == background; });
}

platform::TFont TsSkinableMenus::MenuFont(const TsMenuItem& item, MenuItemLook look) const {
    platform::TFont f = SystemMenuFont();
    f.Charset = platform::FontCharset::Russian; // the program's forms write Russian
    if (item.Default || look.Default)
        f.Style |= platform::fsBold;
    return f;
}

// ---- Kinds and sizes ----------------------------------------------------------

TsMenuItemType TsSkinableMenus::ItemType(const TsMenuItem& item) {
    // Bar items are tested first, so a bar item captioned "-" still counts as a top line.
    if (item.TopLevel)
        return TsMenuItemType::smTopLine;
    if (item.Separator || item.Caption == QStringLiteral("-"))
        return TsMenuItemType::smDivider;
    // A caption item needs at least two characters that both start and end with a dash, such as
    // "-Tools-". A lone "-" was already taken as a divider above.
    if (item.Caption.size() > 1 && item.Caption.front() == u'-' && item.Caption.back() == u'-')
        return TsMenuItemType::smCaption;
    return TsMenuItemType::smNormal;
}

QSize TsSkinableMenus::ItemGlyphSize(const TsMenuItem& item) const {
    if (item.Glyph && !item.Glyph->Empty())
        return item.Glyph->Image().size();
    // Items without a picture still reserve a 16×16 glyph square, so text columns line up.
    return QSize(16, 16);
}

int TsSkinableMenus::ItemHeight(const TsMenuItem& item) const {
    const TsMenuItemType type = ItemType(item);
    // Dividers are 2 px tall whatever the font.
    if (type == TsMenuItemType::smDivider)
        return 2;
    // The scratch bitmap exists only to give a canvas that can measure text with the menu font.
    Bitmap scratch(1, 1);
    Canvas c(scratch);
    c.Font = MenuFont(item);
    // Halves go to the even neighbour.
    const int text = int(std::nearbyint(1.25 * c.TextHeight(QStringLiteral("W"))));
    // Example with Margin 2: TextHeight 14 gives 17.5, rounded to 18, so a caption item is 22 and
    // a normal item with a 16 px glyph is max(18, 16) + 4 = 22.
    if (type == TsMenuItemType::smCaption)
        return text + 2 * Margin;
    return std::max(text, ItemGlyphSize(item).height()) + 2 * Margin;
}

bool TsSkinableMenus::QueryExtraLine(const TsMenuItem& first, bool guarded) {
    // This item never gets an extra line, and the callback is not asked about it.
    if (first.Name == QStringLiteral("SkinSelectItem"))
        return false;
    // Guarded calls do nothing while a query is already running, which stops re-entry from inside
    // OnGetExtraLineData.
    if (guarded && queryingExtraLine_)
        return false;
    queryingExtraLine_ = true;
    // The defaults are reset before each query, so a callback that leaves a field alone gets the
    // default and not the previous drop-down's value.
    extraLineSection_ = QStringLiteral("EXTRALINE");
    extraLineGlyph_.reset();
    extraLineCaption_ = QStringLiteral("Use OnGetExtraLineData event");
    bool visible = true;
    if (OnGetExtraLineData)
        OnGetExtraLineData(first.FirstItem, extraLineSection_, extraLineCaption_, extraLineGlyph_,
                           visible);
    // Ampersands are removed so the rotated caption shows no mnemonic markers.
    extraLineCaption_.remove(u'&');
    if (!visible)
        extraLineGlyph_.reset();
    queryingExtraLine_ = false;
    // Without a callback, visible stays true, so the line is shown with the default caption.
    return visible;
}

int TsSkinableMenus::ExtraWidth(const MenuBackground* background, const TsMenuItem& item) const {
    // Only first-column items of a drop-down whose background has an extra line are shifted, and
    // only when the manager enables the extra line.
    if (!manager_->MenuSupport.UseExtraLine || !background || !background->HasExtraLine ||
        !item.FirstColumn)
        return 0;
    return manager_->MenuSupport.ExtraLineWidth;
}

QSize TsSkinableMenus::MeasureMenuItem(const TsMenuItem& item) {
    // Measuring happens as a drop-down opens, so the painting flag is raised here.
    painting_ = true;
    const MenuBackground* background = FindMenuBackground(item, QSize());
    bool extraLine = background ? background->HasExtraLine : false;
    // With no background yet, the extra line is asked for directly. The item's name is passed only
    // when it is its drop-down's first item.
    if (!background && !queryingExtraLine_ && !manager_->BeingBuilt()) {
        TsMenuItem first = item;
        first.Name = item.FirstItem == item.Id ? item.Name : QString();
        extraLine = QueryExtraLine(first, true);
    }
    Bitmap scratch(1, 1);
    Canvas c(scratch);
    c.Font = MenuFont(item);
    QString text;
    switch (ItemType(item)) {
    case TsMenuItemType::smCaption:
        // Caption items are measured with their dashes wrapped once more, so "-Tools-" is measured
        // as "--Tools--".
        text = u'-' + item.Caption + u'-';
        break;
    case TsMenuItemType::smDivider:
        break;
    default:
        text = item.Caption + item.ShortCut;
        break;
    }
    QRect r;
    if (!text.isEmpty())
        c.DrawText(text, r,
                   platform::DT_CALCRECT | platform::DT_SINGLELINE | platform::DT_EXPANDTABS);
    // Two glyph widths, the text, three margins and the spacing. A 16 px glyph, 60 px of text,
    // Margin 2 and Spacing 8 give 32 + 60 + 6 + 8 = 106.
    int width = 2 * ItemGlyphSize(item).width() + r.width() + 3 * Margin + Spacing;
    if (extraLine && manager_->MenuSupport.UseExtraLine && item.FirstColumn)
        width += manager_->MenuSupport.ExtraLineWidth;
    return QSize(width, ItemHeight(item));
}

QSize TsSkinableMenus::MeasureBarItem(const TsMenuItem& item) const {
    Bitmap scratch(1, 1);
    Canvas c(scratch);
    c.Font = MenuFont(item);
    // Mnemonic prefixes are stripped so the ampersand is not counted. A glyph adds its width plus
    // 6.
    int width = c.TextWidth(platform::StripPrefix(item.Caption));
    if (item.Glyph && !item.Glyph->Empty())
        width += item.Glyph->Width() + 6;
    return QSize(width, platform::GetSystemMetrics(platform::SM_CYMENU) - 1);
}

// ---- The drop-down's background -----------------------------------------------

MenuBackground* TsSkinableMenus::FindMenuBackground(const TsMenuItem& item, QSize size,
                                                    const void* window) {
    // The first background built for this drop-down is reused for every item in it.
    for (const auto& b : backgrounds_)
        if (b->FirstItem == item.FirstItem)
            return b.get();
    // An empty size means a measuring call, which only looks up a background and never builds one.
    if (size.isEmpty())
        return nullptr;
    TsMenuItem first = item;
    // Built from a later item, the record must not take that item's name or glyph for the
    // extra-line query or the icon column.
    if (item.FirstItem != item.Id)
        first.Name.clear(), first.Glyph = nullptr;
    return &BuildMenuBackground(first, size, window);
}

MenuBackground* TsSkinableMenus::FindMenuBackground(const void* window) {
    // A null window never matches, even against records built without a window.
    for (const auto& b : backgrounds_)
        if (window && b->Window == window)
            return b.get();
    return nullptr;
}

MenuBackground& TsSkinableMenus::BuildMenuBackground(const TsMenuItem& first, QSize size,
                                                     const void* window) {
    auto record = std::make_unique<MenuBackground>();
    record->FirstItem = first.FirstItem;
    record->Window = window;
    // The extra line is not queried while the manager is being built, so such a background never
    // has one.
    record->HasExtraLine = manager_->BeingBuilt() ? false : QueryExtraLine(first, false);
    Bitmap& picture = record->Picture;
    picture = Bitmap(size.width(), size.height());
    // Example: Margin 2, a 16 px glyph (or none) and Spacing 8 give a 26 px icon column. Dividers
    // read this value later.
    iconColumnWidth_ = Margin + ItemGlyphSize(first).width() + Spacing;
    // The corners describe only the latest build, so the previous ones are dropped here.
    corners_.clear();

    const int section = manager_->CommonIndexes().MainMenu;
    if (manager_->IsValidSection(section)) {
        const int border = SkinBorderWidth();
        // The record's HasExtraLine is already set, so the icon strip starts after the extra line
        // when one is shown.
        const int e = ExtraWidth(record.get(), first);
        RenderSectionBackground(*manager_, {.Target = picture, .Section = section});
        const int iconLine = manager_->FindSection(manager_->MenuSupport.IcoLineSkin);
        // The icon strip lies inside the top and bottom borders and is skipped when the window is
        // no taller than both borders.
        if (manager_->IsValidSection(iconLine) && size.height() > 2 * border) {
            Bitmap strip(iconColumnWidth_, size.height() - 2 * border);
            RenderSectionByIndex(*manager_, {.Target = strip,
                                             .Section = iconLine,
                                             .Parent = ParentCacheInfo::Picture(&picture, 0, 0),
                                             .Position = QPoint(e + border, border)});
            Canvas(picture).Draw(e + border, border, strip);
        }
        const int mask =
            manager_->FindMask(section, QStringLiteral("MAINMENU"), QStringLiteral("BORDERSMASK"));
        // The frame is drawn after the icon strip and keeps the target's pixels under its key
        // colour. The extra line is drawn over the finished frame.
        if (manager_->IsValidMask(mask))
            DrawBorderMask(picture, picture.Rect(), KeyPixels::KeepTarget, VisualState::Normal,
                           manager_->MaskTable()[mask], ParentCacheInfo::Picture(&picture, 0, 0));
        if (manager_->MenuSupport.UseExtraLine && record->HasExtraLine)
            DrawExtraLine(picture);
        if (manager_->IsValidMask(mask))
            FillCorners(manager_->MaskTable()[mask], size);
    }
    // The glyph was needed only for DrawExtraLine and is released once the picture holds it.
    extraLineGlyph_.reset();
    record->Corners = corners_;
    backgrounds_.push_back(std::move(record));
    // The record is owned through unique_ptr, so this reference stays valid when backgrounds_
    // grows later.
    MenuBackground& built = *backgrounds_.back();
    if (window)
        ShapeMenuWindow(window, built);
    return built;
}

void TsSkinableMenus::DrawExtraLine(Bitmap& picture) {
    const int section = manager_->FindSection(extraLineSection_);
    const int border = SkinBorderWidth();
    const int width = manager_->MenuSupport.ExtraLineWidth;
    // The strip fills the height inside the top and bottom borders. It is not drawn when that
    // height, the width or the section is unusable.
    const int height = picture.Height() - 2 * border;
    if (!manager_->IsValidSection(section) || width <= 0 || height <= 0)
        return;
    Bitmap strip(width, height);
    RenderSectionByIndex(*manager_, {.Target = strip,
                                     .Section = section,
                                     .Parent = ParentCacheInfo::Picture(&picture, 0, 0),
                                     .Position = QPoint(border, border)});
    int textBottom = height - 12;
    if (extraLineGlyph_ && !extraLineGlyph_->Empty()) {
        const Bitmap& g = *extraLineGlyph_;
        // The glyph is centred across the strip with its bottom 12 px above the strip's bottom.
        // For a height of 200 and a 24 px glyph, its top is 164 and textBottom becomes 156.
        Canvas(strip).Draw((width - g.Width()) / 2, height - 12 - g.Height(), g);
        textBottom = height - g.Height() - 20;
    }
    if (!extraLineCaption_.isEmpty()) {
        const platform::TFont& source = manager_->MenuSupport.ExtraLineFont;
        platform::TFont f = source;
        // The extra-line font is used without bold whatever the skin's setting.
        f.Style &= ~platform::fsBold;
        QFont font = f.ToQFont();
        const TsGeneralData& d = manager_->SectionTable()[section];
        QPainter p(&strip.Image());
        p.setFont(font);
        const int textHeight = p.fontMetrics().height();
        // The caption takes the text colour of the extra-line section's first state.
        p.setPen(ToQColor(ToRgb(d.StateData[0].FontColors.Text)));
        // Reads upwards from near the strip's bottom.
        p.translate((width - textHeight) / 2, textBottom);
        // After the -90° turn, local x runs upward and local y runs rightward, so the text
        // rectangle spans from textBottom up to the strip's top and is centred across its width.
        p.rotate(-90);
        p.drawText(QRect(0, 0, textBottom, textHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   extraLineCaption_);
    }
    Canvas(picture).Draw(border, border, strip);
}

void TsSkinableMenus::FillCorners(const TsMaskData& mask, QSize size) {
    // A mask without an image gives no corners, and the window keeps its full rectangle.
    if (!MaskImage(mask))
        return;
    const std::vector<QRect> runs = mask.Border().SeeThroughOver(0, size);
    corners_.insert(corners_.end(), runs.begin(), runs.end());
}

QRegion TsSkinableMenus::MenuOutline(const MenuBackground& background) {
    QRegion outline(background.Picture.Rect());
    if (background.Corners.empty())
        return outline.subtracted(QRegion(0, 0, 1, 1));
    for (const QRect& r : background.Corners)
        outline -= r;
    return outline;
}

void TsSkinableMenus::ShapeMenuWindow(const void* window, const MenuBackground& background) {
    // The flag stops a nested shaping call when ShapeWindow leads back here before it returns.
    if (shaping_ || !ShapeWindow)
        return;
    shaping_ = true;
    ShapeWindow(window, MenuOutline(background));
    shaping_ = false;
}

// ---- Drop-down items ------------------------------------------------------------

void TsSkinableMenus::DrawMenuItem(const TsMenuItem& item, Bitmap& target, QPoint origin, QRect r,
                                   MenuItemLook look, QSize windowSize, const void* window) {
    if (!SkinInForce(manager_) || r.isEmpty())
        return;
    // The first item painted with a window size builds the drop-down's background; later items
    // find it by their FirstItem.
    MenuBackground* background = FindMenuBackground(item, windowSize, window);
    const TsMenuItemType type = ItemType(item);
    if (!background)
        return;
    if (type == TsMenuItemType::smDivider)
        return DrawDivider(target, origin, r, *background, item);
    if (type == TsMenuItemType::smCaption)
        return DrawCaptionItem(target, origin, r, *background, item);

    const Bitmap& bg = background->Picture;
    ClientCanvas canvas(target, origin);
    // The surroundings are laid from the background before the item picture, so gaps below and
    // between columns show the frame's picture.
    LayBackgroundAround(canvas, bg, item, r);
    const int e = ExtraWidth(background, item);
    // The item picture excludes the extra line's columns: a 120 px item with a 20 px extra line
    // gives a 100 px picture.
    Bitmap ip(std::max(r.width() - e, 0), r.height());
    if (ip.Empty())
        return;
    const int itemSection = manager_->CommonIndexes().MenuItem;
    const bool hot = Hot(item, look);
    // The parent offset is BorderWidth because the background includes the frame while r is in
    // client coordinates.
    if (manager_->IsValidSection(itemSection))
        RenderSectionByIndex(*manager_,
                             {.Target = ip,
                              .Section = itemSection,
                              .State = HotIf(hot),
                              .Parent = ParentCacheInfo::Picture(&bg, BorderWidth, BorderWidth),
                              .Position = QPoint(e + r.left(), r.top())});
    DrawCheckMark(ip, item, look);
    DrawGlyph(ip, item, look);

    // Dimming comes after the check mark, glyph and texts, so they are all faded together over the
    // background.
    DrawItemTexts(ip, item, look, r.width(), itemSection);
    if (!item.Enabled) {
        // Dimmed over the drop-down's background.
        DimOverParent(
            ip, ParentCacheInfo::Picture(&bg, r.left() + e + BorderWidth, r.top() + BorderWidth));
    }
    canvas.Draw(e + r.left(), r.top(), ip);
    // Only the first visible item copies the extra line's full-height columns from the background,
    // so the line is laid once per paint.
    if (item.FirstVisible && e > 0)
        canvas.CopyRect(QRect(0, 0, e, bg.Height()), bg,
                        QRect(ClientOrigin(), QSize(e, bg.Height())));
}

// The drop-down's background where items leave room: below the last item
// of a column, and in the gap before a new column.
void TsSkinableMenus::LayBackgroundAround(Canvas& canvas, const Bitmap& bg, const TsMenuItem& item,
                                          QRect r) const {
    // The limit stops 6 px short of the picture's bottom. With a 200 px picture the limit is 194,
    // and an item whose bottom is 150 gets a fill at 151 that is 43 px tall.
    const int bottomLimit = bg.Height() - 6;
    if (item.NextStartsColumn || (item.LastVisible && r.bottom() + 1 < bottomLimit)) {
        const QRect below(r.left(), r.bottom() + 1, r.width(), bottomLimit - r.bottom() - 1);
        canvas.CopyRect(below, bg, below.translated(ClientOrigin()));
    }
    if (item.Break) {
        // A breaking item fills the 4 px gap to its left, from its top for bottomLimit pixels.
        const QRect gap(r.left() - 4, r.top(), 4, bottomLimit);
        canvas.CopyRect(gap, bg, gap.translated(ClientOrigin()));
    }
}

// The caption (a leading character 8 sets it right) and the shortcut, in
// the item section's colours; `width` is the whole item's.
void TsSkinableMenus::DrawItemTexts(Bitmap& ip, const TsMenuItem& item, MenuItemLook look,
                                    int width, int itemSection) const {
    Canvas text(ip);
    text.Font = MenuFont(item, look);
    QString caption = item.Caption;
    uint32_t format = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_EXPANDTABS |
                      platform::DT_NOCLIP;
    if (!caption.isEmpty() && caption.front() == QChar(8)) {
        // The marker is dropped and six spaces are appended, so right-set text keeps a gap from
        // the edge.
        caption = caption.mid(1) + QStringLiteral("      ");
        format |= platform::DT_RIGHT;
    } else if (Alignment & Qt::AlignRight) {
        format |= platform::DT_RIGHT;
    } else if (Alignment & Qt::AlignHCenter) {
        format |= platform::DT_CENTER;
    }
    // Text starts after the glyph column: 16 + 2 × 2 + 8 = 28 with the defaults.
    const int textLeft = ItemGlyphSize(item).width() + 2 * Margin + Spacing;
    const TextRequest how{.Rect = QRect(textLeft, 0, width - textLeft, ip.Height()),
                          .Format = format,
                          .State = HotIf(Hot(item, look)),
                          .Enabled = true};
    DrawSectionText(text, caption, how, manager_, itemSection);
    if (!item.ShortCut.isEmpty()) {
        TextRequest shortcut = how;
        // The shortcut is set right, ending 8 px before the item picture's right edge, in the same
        // hot state as the caption.
        shortcut.Rect = QRect(0, 0, ip.Width() - 8, ip.Height());
        shortcut.Format = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_RIGHT;
        DrawSectionText(text, item.ShortCut, shortcut, manager_, itemSection);
    }
}

void TsSkinableMenus::DrawCheckMark(Bitmap& ip, const TsMenuItem& item, MenuItemLook look) {
    // Items with a picture show their checked state with the pressed frame in DrawGlyph instead of
    // a check mark.
    if (!look.Checked || item.Glyph)
        return;
    const QString global = QStringLiteral("GLOBALINFO");
    int mask = manager_->FindMaskExact(global, item.Radio ? QStringLiteral("RADIOCHECKED")
                                                          : QStringLiteral("CHECK"));
    if (!manager_->IsValidMask(mask))
        mask = manager_->FindMaskExact(global, QStringLiteral("BOXCHECKED"));
    if (!manager_->IsValidMask(mask))
        return;
    const TsMaskData& m = manager_->MaskTable()[mask];
    const int frameHeight = m.FrameHeight();
    DrawCornerImage(ip, QPoint(Margin, (ip.Height() - frameHeight) / 2), HotIf(Hot(item, look)), m,
                    CornerLook::SeeThrough, ParentCacheInfo::Picture(&ip, 0, 0));
}

void TsSkinableMenus::DrawGlyph(Bitmap& ip, const TsMenuItem& item, MenuItemLook look) {
    if (!item.Glyph || item.Glyph->Empty())
        return;
    const Bitmap& g = *item.Glyph;
    // The glyph is centred vertically and inset the same distance from the left: a 20 px item and
    // a 16 px glyph give (2, 2).
    const int top = (ip.Height() - g.Height()) / 2, left = top;
    if (look.Checked) {
        const int frame = Section("SPEEDBUTTON_SMALL");
        const QRect around = QRect(left, top, g.Width(), g.Height()).adjusted(-1, -1, 1, 1);
        // The pressed frame is 1 px larger on each side and is drawn only when it fits inside the
        // item picture.
        if (manager_->IsValidSection(frame) && ip.Rect().contains(around))
            RenderSectionByIndex(*manager_, {.Target = ip,
                                             .Section = frame,
                                             .State = VisualState::Pressed,
                                             .Parent = ParentCacheInfo::Picture(&ip, 0, 0),
                                             .Rect = around});
    }
    QPainter p(&ip.Image());
    // Only 32-bit glyphs that carry alpha blend over the item; any other glyph replaces the pixels
    // beneath it.
    if (g.SourceBitsPerPixel() == 32 && g.Image().hasAlphaChannel())
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    else
        p.setCompositionMode(QPainter::CompositionMode_Source);
    platform::DrawBitmap(p, QPoint(left, top), g);
}

void TsSkinableMenus::DrawDivider(Bitmap& target, QPoint origin, QRect r,
                                  const MenuBackground& background, const TsMenuItem& item) {
    const Bitmap& bg = background.Picture;
    const int e = ExtraWidth(&background, item);
    int left = e + Margin + Spacing;
    // The default e + 10 falls inside a 26 px icon column, so the line starts at e + 28, just past
    // the column.
    if (left < e + iconColumnWidth_)
        left = e + iconColumnWidth_ + 2;
    const QRect line(left, 0, r.width() - Margin - left, r.height());
    ClientCanvas canvas(target, origin);
    const int section = Section("DIVIDERV");
    const int mask =
        manager_->FindMask(section, QStringLiteral("DIVIDERV"), QStringLiteral("BORDERSMASK"));
    if (!manager_->IsValidMask(mask)) {
        canvas.CopyRect(r, bg, r.translated(ClientOrigin()));
        const SkinColor border = manager_->SkinData().BorderColor;
        const platform::TColor color =
            Value(border) == int32_t(kTransparentKey) ? platform::clBtnShadow : Value(border);
        canvas.FillRect(QRect(r.left() + line.left(), r.top(), std::max(line.width(), 0), 1),
                        color);
        return;
    }
    Bitmap piece(r.width(), r.height());
    // The piece starts as the background under the item, so the mask's key pixels show that
    // picture.
    Canvas(piece).CopyRect(piece.Rect(), bg, r.translated(ClientOrigin()));
    if (!line.isEmpty())
        DrawBorderMask(piece, line, KeyPixels::ShowParent, VisualState::Normal,
                       manager_->MaskTable()[mask],
                       ParentCacheInfo::Picture(&piece, line.left(), line.top()));
    canvas.Draw(r.left(), r.top(), piece);
}

void TsSkinableMenus::DrawCaptionItem(Bitmap& target, QPoint origin, QRect r,
                                      const MenuBackground& background, const TsMenuItem& item) {
    const Bitmap& bg = background.Picture;
    const int e = ExtraWidth(&background, item);
    Bitmap b(r.width(), r.height());
    Canvas bc(b);
    // The one-pixel ring, and the extra line's columns, show the background.
    bc.CopyRect(b.Rect(), bg, r.translated(ClientOrigin()));
    const QRect t(e + 1, 1, b.Width() - e - 2, b.Height() - 2);
    const int toolbar = Section("TOOLBAR");
    if (manager_->IsValidSection(toolbar) && !t.isEmpty())
        RenderSectionByIndex(*manager_,
                             {.Target = b,
                              .Section = toolbar,
                              .Parent = ParentCacheInfo::Picture(&bg, BorderWidth, BorderWidth),
                              .Position = r.topLeft(),
                              .Rect = t});
    bc.Font = CaptionFont;
    // The title is centred over the area right of the extra line, in CaptionFont, with the dashes
    // removed.
    DrawSectionText(
        bc, CaptionTitle(item.Caption),
        {.Rect = QRect(e, 0, b.Width() - e, b.Height()),
         .Format = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE},
        manager_, toolbar);
    ClientCanvas(target, origin).Draw(r.left(), r.top(), b);
}

// ---- Bar items -------------------------------------------------------------------

void TsSkinableMenus::DrawBarItem(const TsMenuItem& item, Bitmap& target, QPoint origin, QRect r,
                                  MenuItemLook look, const Bitmap& band) {
    // Nothing is drawn without a band, since the band is both the parent and the fallback
    // background.
    if (r.isEmpty() || band.Empty())
        return;
    Bitmap ip(r.width(), r.height());
    const bool hot = Hot(item, look);
    const int itemSection = manager_->CommonIndexes().MenuItem;
    if (manager_->IsValidSection(itemSection))
        RenderSectionByIndex(*manager_,
                             {.Target = ip,
                              .Section = itemSection,
                              .State = HotIf(hot),
                              .Parent = ParentCacheInfo::Picture(&band, r.left(), r.top())});
    else
        Canvas(ip).CopyRect(ip.Rect(), band, r);
    int glyphWidth = 0;
    if (item.Glyph && !item.Glyph->Empty()) {
        const Bitmap& g = *item.Glyph;
        QPainter p(&ip.Image());
        // A disabled glyph sits 1 px from the top instead of centred.
        platform::DrawBitmap(p, QPoint(3, item.Enabled ? (r.height() - g.Height()) / 2 : 1), g);
        glyphWidth = g.Width() + 3;
    }
    Canvas text(ip);
    text.Font = MenuFont(item, look);
    // Only the look's Default makes bar text bold here; this replaces whatever style MenuFont
    // gave.
    text.Font.Style = look.Default ? platform::fsBold : 0;
    uint32_t format = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE |
                      platform::DT_EXPANDTABS | platform::DT_NOCLIP;
    if (Alignment & Qt::AlignRight)
        format |= platform::DT_RIGHT;
    const int left = 2 + glyphWidth;
    DrawSectionText(text, item.Caption,
                    {.Rect = QRect(left, 0, r.width() - 2 * Margin + 2 - left, r.height()),
                     .Format = format,
                     .State = HotIf(hot),
                     .Enabled = true},
                    manager_, manager_->CommonIndexes().MenuLine);
    if (!item.Enabled) {
        // The band's own pixels under the item are fetched for blending, so a disabled item fades
        // toward the bar.
        Bitmap under(r.width(), r.height());
        Canvas(under).CopyRect(under.Rect(), band, r);
        // The item keeps 102/255, the bar gives the rest.
        BlendBitmap(ip, QPoint(0, 0), under, 102);
    }
    ClientCanvas(target, origin).Draw(r.left(), r.top(), ip);
}

} // namespace skin
