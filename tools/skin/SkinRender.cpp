/*
 * Paints skin sections into PNG files for the skin tool's render command. LoadIntoManager installs
 * a process-wide ToolHost as the manager's host, so errors reported during a load are collected
 * and then thrown as ESkinError. RenderCommand reads the options and picks what the section is
 * drawn over: a colour, a picture, or the default. It then draws a glyph mask at its frame size,
 * or a section at a parsed size, or, with --all, every section in several states and sizes. Every
 * failure goes through Fail, and SavePng encodes the whole picture in memory before anything is
 * written.
 */
#include "SkinRender.h"

#include "platform/FileWriter.h"
#include "skin/data/IniFile.h"
#include "skin/data/SkinLooks.h"
#include "skin/data/SkinPackage.h"
#include "skin/draw/SkinPaint.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// Throws instead of returning, so no code after a Fail call runs for bad input.
void Fail(const QString& message) {
    throw skin::ESkinError(message.toStdString());
}

// The value after an option, or empty.
QString OptionValue(const QStringList& options, const QString& name) {
    // Gives empty both when the option is absent and when it is the last word, so a trailing
    // "--out" with nothing after it counts as missing.
    const qsizetype i = options.indexOf(name);
    return i >= 0 && i + 1 < options.size() ? options[i + 1] : QString();
}

// Splits on a lowercase 'x': "114x27" gives QSize(114, 27). "114", "114X27" and the empty text all
// fail, and each side must lie between 1 and 16384.
QSize ParseSize(const QString& text) {
    const QStringList parts = text.split(u'x');
    bool okW = false, okH = false;
    const int w = parts.value(0).toInt(&okW), h = parts.value(1).toInt(&okH);
    if (parts.size() != 2 || !okW || !okH || w <= 0 || h <= 0 || w > 16384 || h > 16384)
        Fail("The size must be WIDTHxHEIGHT, for example 114x27: \"" + text + "\"");
    return QSize(w, h);
}

// Unlike the size, negative and zero values are accepted: "-3,5" gives QPoint(-3, 5).
QPoint ParsePoint(const QString& text) {
    const QStringList parts = text.split(u',');
    bool okX = false, okY = false;
    const int x = parts.value(0).toInt(&okX), y = parts.value(1).toInt(&okY);
    if (parts.size() != 2 || !okX || !okY)
        Fail("The offset must be X,Y: \"" + text + "\"");
    return QPoint(x, y);
}

// Converting to RGB32 drops any alpha, so every PNG this command writes is opaque.
void SavePicture(const platform::Bitmap& b, const QString& path) {
    SavePng(b.Image().convertToFormat(QImage::Format_RGB32), path);
}

// A fresh bitmap of the requested size, with the section painted over `parent` in the given state.
platform::Bitmap Render(const skin::TsSkinManager& manager, int section, QSize size, int state,
                        const skin::ParentCacheInfo& parent) {
    platform::Bitmap b(size.width(), size.height());
    skin::RenderSectionByIndex(
        manager,
        {.Target = b, .Section = section, .State = skin::VisualState{state}, .Parent = parent});
    return b;
}

// A colour option given as 0xBBGGRR; none when the option is not given.
std::optional<skin::RgbColor> ColorOption(const QStringList& options, const char* name,
                                          const char* what) {
    const QString text = OptionValue(options, name);
    if (text.isEmpty())
        return std::nullopt;
    // Only the low 24 bits are kept: "0x01FF0000" becomes 0xFF0000. In the 0xBBGGRR order,
    // "0x0000FF" is pure red.
    const std::optional<qint32> value = skin::ParseInteger(text);
    if (!value)
        Fail(QStringLiteral("The %1 colour must be 0xBBGGRR: \"%2\"").arg(what, text));
    return skin::RgbColor{uint32_t(*value) & 0xFFFFFF};
}

// The pixels a window of this section's size leaves out of its outline (the
// see-through corners of its border, as a frame or a drop-down cuts them)
// painted in one colour.
void PaintOutsideOutline(const skin::TsSkinManager& manager, int section, int state,
                         platform::Bitmap& picture, skin::RgbColor color) {
    const skin::TsGeneralData& d = manager.SectionTable()[section];
    // A section without a border mask has no outline to cut, so the picture is left as it is.
    if (!manager.IsValidMask(d.BordersMask))
        return;
    const skin::TsMaskData& mask = manager.MaskTable()[d.BordersMask];
    // The state is clamped to the section's own states before the frame is chosen, so an
    // out-of-range --state still picks an existing frame.
    const int frame = skin::FrameIndex(mask, skin::ClampState(d, skin::VisualState{state}));
    QPainter painter(&picture.Image());
    for (const QRect& r : mask.Border().SeeThroughOver(frame, picture.Rect().size()))
        painter.fillRect(r, platform::ToQColor(platform::TColor(skin::Value(color))));
}

// A glyph mask of a section (a title button of GLOBALINFO, the arrow of a
// scroll button) in a state, laid over what lies behind it as the window
// frame and the scroll bars lay it: its frame's size.
platform::Bitmap RenderGlyph(const skin::TsSkinManager& manager, int section, const QString& name,
                             const QString& key, int state, const skin::ParentCacheInfo& parent) {
    // The key is upper-cased, so "biconclose" finds BICONCLOSE.
    const int mask = manager.FindMask(section, name, key.toUpper());
    if (!manager.IsValidMask(mask))
        Fail("The section \"" + name + "\" has no mask \"" + key + "\"");
    const skin::TsMaskData& m = manager.MaskTable()[mask];
    // The bitmap is exactly one frame in size, and the parent is laid first so that see-through
    // pixels show the background, as on a real title bar.
    platform::Bitmap b(m.FrameWidth(), m.FrameHeight());
    skin::LayParent(b, b.Rect(), parent);
    skin::DrawCornerImage(b, QPoint(), skin::VisualState{state}, m, skin::CornerLook::SeeThrough,
                          parent);
    return b;
}

// A section name as part of a file name: section names come from the skin,
// so anything but letters, digits, '_' and '-' becomes '_' and no name can
// reach outside the folder.
QString FileNamePart(const QString& section) {
    // For example, "MENU.ITEM" becomes "MENU_ITEM", and an empty name becomes "_".
    QString out = section;
    for (QChar& c : out)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            c = u'_';
    return out.isEmpty() ? QStringLiteral("_") : out;
}

// Every section in each of its states at a few sizes, over the skin's own
// window background, for review.
void RenderAll(const skin::TsSkinManager& manager, const QString& dir) {
    if (!QDir().mkpath(dir))
        Fail("Cannot create the folder \"" + dir + "\"");
    // The backdrop is 400x200, filled with the skin's FORM section when it has one; otherwise it
    // stays a fresh bitmap.
    platform::Bitmap background(400, 200);
    const int form = manager.FindSection(QStringLiteral("FORM"));
    if (form >= 0)
        skin::RenderSectionByIndex(manager, {.Target = background, .Section = form});
    const skin::ParentCacheInfo parent = skin::ParentCacheInfo::Picture(&background, 0, 0);
    const QSize sizes[] = {QSize(24, 24), QSize(114, 27), QSize(200, 80)};
    for (size_t i = 0; i < manager.SectionTable().size(); ++i) {
        const skin::TsGeneralData& d = manager.SectionTable()[i];
        // StateCount is clamped to 1..4: a count of 0 still gives state 0, and 6 gives states 0 to
        // 3. Each section therefore yields 3 to 12 files, such as "BUTTON-state1-114x27.png".
        for (int state = 0; state < std::clamp(d.StateCount, 1, 4); ++state)
            for (QSize size : sizes)
                SavePicture(Render(manager, int(i), size, state, parent.Moved(8, 8)),
                            QStringLiteral("%1/%2-state%3-%4x%5.png")
                                .arg(dir, FileNamePart(d.SectionName))
                                .arg(state)
                                .arg(size.width())
                                .arg(size.height()));
    }
}

// Errors of a load are the tool's errors.
class ToolHost : public skin::TsSkinHost {
public:
    QStringList Errors;
    std::vector<platform::Control*> ApplicationForms() override { return {}; }
    // Errors are only collected here; LoadIntoManager reads them after SetSkinPath returns.
    void ShowError(const QString& message) override { Errors << message; }
    // Messages that are not errors go to standard error and do not fail the load.
    void ShowMessage(const QString& message) override {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
};

} // namespace

void LoadIntoManager(skin::TsSkinManager& manager, const QString& path,
                     const QByteArray& internal) {
    // Static because the manager keeps a pointer to its host beyond this call. Its Errors list is
    // never cleared.
    static ToolHost host;
    skin::TsSkinManager::SetHost(&host);
    // The package bytes become a stored skin named "internal", which is then selected by name. The
    // skin directory is pointed at a fixed folder under the system temp directory, not the user's.
    if (path == "--internal") {
        if (internal.isEmpty())
            Fail("This build holds no internal skin");
        skin::TsStoredSkin stored;
        stored.Name = QStringLiteral("internal");
        stored.Data = internal;
        manager.SetInternalSkins({stored});
        manager.SetSkinDirectory(QDir::temp().filePath(QStringLiteral("charolist-no-skins")));
        manager.SetSkinName(stored.Name);
        return;
    }
    manager.SetSkinPath(path);
    // Only the first collected error is thrown.
    if (!host.Errors.isEmpty())
        Fail(host.Errors.front());
    // A load that reported no error can still fail to take: the path must be the one the manager
    // holds, and a skin must be held.
    if (manager.SkinPath() != path || !manager.SkinHeld())
        Fail("There is no skin at \"" + path + "\"");
}

void SavePng(const QImage& picture, const QString& path) {
    QByteArray bytes;
    // Encoding into memory first means a failed encode throws before the target file is touched.
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        Fail("Cannot make a PNG picture for \"" + path + "\"");
    platform::WriteWholeFile(path, bytes);
}

void RenderCommand(const skin::TsSkinManager& manager, const QStringList& options) {
    const QString out = OptionValue(options, "--out");
    if (out.isEmpty())
        Fail("--out is missing");
    // The --all form returns before CheckWriteTarget, because its --out is a folder, not a file.
    if (options.contains("--all")) {
        RenderAll(manager, out);
        return;
    }
    platform::CheckWriteTarget(out);
    const QString name = options.value(0);
    const int section = manager.FindSection(name);
    // A first word starting with "--" is refused, so "render SKIN --size 9x9 ..." reports a
    // missing section instead of looking up "--size".
    if (name.isEmpty() || name.startsWith("--") || section < 0)
        Fail("The skin has no section \"" + name + "\"");
    bool ok = true;
    const QString stateText = OptionValue(options, "--state");
    // With no --state the state is 0; "abc" or "-1" fails. No upper bound is checked here.
    const int state = stateText.isEmpty() ? 0 : stateText.toInt(&ok);
    if (!ok || state < 0)
        Fail("The state must be a number from 0: \"" + stateText + "\"");
    skin::ParentCacheInfo parent;
    platform::Bitmap parentPicture;
    // --parent-color wins when both parent options are given. With neither, the parent stays
    // default-constructed.
    if (const auto color = ColorOption(options, "--parent-color", "parent")) {
        parent = skin::ParentCacheInfo::Color(*color);
    } else if (const QString image = OptionValue(options, "--parent-image"); !image.isEmpty()) {
        QImage picture;
        if (!picture.load(image))
            Fail("Cannot read the picture \"" + image + "\"");
        // parentPicture lives outside the branch because `parent` keeps a pointer to it until the
        // render is done.
        parentPicture = platform::Bitmap(picture);
        const QString offset = OptionValue(options, "--offset");
        const QPoint at = offset.isEmpty() ? QPoint() : ParsePoint(offset);
        parent = skin::ParentCacheInfo::Picture(&parentPicture, at.x(), at.y());
    }
    // The glyph path returns before --size and --outline-color are read, so both are ignored with
    // --glyph.
    if (const QString glyph = OptionValue(options, "--glyph"); !glyph.isEmpty()) {
        SavePicture(RenderGlyph(manager, section, name, glyph, state, parent), out);
        return;
    }
    // --size is required here: when it is absent, ParseSize gets empty text and fails.
    const QSize size = ParseSize(OptionValue(options, "--size"));
    platform::Bitmap picture = Render(manager, section, size, state, parent);
    // The outline is painted after the section, so it covers whatever the render left in those
    // corners.
    if (const auto color = ColorOption(options, "--outline-color", "outline"))
        PaintOutsideOutline(manager, section, state, picture, *color);
    SavePicture(picture, out);
}
