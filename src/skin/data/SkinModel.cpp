/*
 * Builds a TsSkinModel from an options text and a picture source, and reaches one from a folder, a
 * package file, an unpacked package, or a load started in the background. LoadSkinModel fills the
 * model in order: masks and patterns, global data, sections, merged common sections, then section
 * masks. Only after that does it turn hue and saturation, so every picture and colour is in place
 * before it is changed. The shifts change the master picture, each shared own picture once, and
 * every set colour.
 */
#include "skin/data/SkinModel.h"

#include "platform/Background.h"
#include "skin/data/ColorShift.h"

#include <QFileInfo>
#include <QHash>

namespace skin {

TsSkinModel LoadSkinModel(const TIniFile& options, const PictureSource& pictures,
                          const SkinLoadOptions& how) {
    TsSkinModel model;
    std::optional<TIniFile> common;
    // The common sections are parsed only when their text is not blank; otherwise commonIni stays
    // null for LoadMasks and LoadPatterns.
    if (!how.CommonSections.trimmed().isEmpty())
        common = TIniFile::FromText(how.CommonSections);
    const TIniFile* commonIni = common ? &*common : nullptr;
    // Each picture is decoded once for the whole load, within the budget.
    PictureCache cache;
    // A copy, so that the caller's source does not take this load's cache.
    PictureSource source = pictures;
    source.Cache = &cache;
    LoadMasks(options, source, model.Images, commonIni, how.Owner);
    LoadPatterns(options, source, model.Images, commonIni, how.Owner);
    LoadGlobalData(options, model.Data);
    if (how.AfterGlobalData)
        how.AfterGlobalData(model.Data);
    model.Sections = LoadSections(options);
    if (common)
        MergeCommonSections(model.Sections, options, how.CommonSections);
    // Runs after the merge, so that merged common sections get their masks too.
    FillSectionMasks(model.Sections, model.Images);
    if (how.HueOffset != 0)
        ShiftSkinHue(model, how.HueOffset);
    // % 101 keeps the amount within -100..100 and keeps its sign: 150 gives 49, -120 gives -19.
    if (how.Saturation != 0)
        ShiftSkinSaturation(model, how.Saturation % 101);
    return model;
}

SkinFiles ReadSkinFiles(const QString& path) {
    const QFileInfo info(path);
    SkinFiles files;
    // A folder must hold OPTIONS.DAT. Anything else is taken as a package file, and the pictures'
    // folder is then the one that holds it.
    if (info.isDir()) {
        files.Folder = info.absoluteFilePath();
        files.Options = files.Pictures().Load(QStringLiteral("OPTIONS.DAT"));
        if (!files.Options)
            throw ESkinError(("There is no Options.dat in \"" + path + "\"").toStdString());
        return files;
    }
    files.Package = UnpackPackageFile(path);
    if (!files.Package)
        throw ESkinError(("There is no skin at \"" + path + "\"").toStdString());
    files.Folder = info.absolutePath();
    files.Options = files.Package->OptionsText;
    return files;
}

namespace {

TIniFile OptionsOf(const std::optional<QByteArray>& text) {
    // An absent text gives an empty options file; a text over kMaxOptionsSize throws.
    if (!text)
        return TIniFile();
    if (text->size() > kMaxOptionsSize)
        throw ESkinError(QStringLiteral("The skin's options text is too large (at most %1 bytes)")
                             .arg(kMaxOptionsSize)
                             .toStdString());
    return TIniFile::FromBytes(*text);
}

} // namespace

TsSkinModel LoadSkinFromPath(const QString& path, const SkinLoadOptions& how) {
    const SkinFiles files = ReadSkinFiles(path);
    return LoadSkinModel(OptionsOf(files.Options), files.Pictures(), how);
}

std::optional<TsSkinModel> LoadSkinFromFolder(const QString& folder, const SkinLoadOptions& how) {
    // Unlike LoadSkinFromPath, this gives nullopt instead of throwing when there is no folder or
    // no OPTIONS.DAT there; an oversized text still throws.
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    const PictureSource files{nullptr, folder};
    const auto options = files.Load(QStringLiteral("OPTIONS.DAT"));
    if (!options)
        return std::nullopt;
    return LoadSkinModel(OptionsOf(options), files, how);
}

TsSkinModel LoadSkinFromPackage(const TacSkinConvertor& package, const QString& folder,
                                const SkinLoadOptions& how) {
    // No size check here; an absent text loads as empty options.
    const TIniFile options =
        package.OptionsText ? TIniFile::FromBytes(*package.OptionsText) : TIniFile();
    return LoadSkinModel(options, PictureSource{&package, folder}, how);
}

PreparedSkinModel PreparedSkinModel::Start(QByteArray package) {
    PreparedSkinModel prepared;
    // A shared_ptr, so that copies of a PreparedSkinModel share one future; the background load
    // has default options and no folder.
    prepared.load_ = std::make_shared<std::future<TsSkinModel>>(
        platform::StartInBackground([package = std::move(package)] {
            return LoadSkinFromPackage(UnpackPackage(package), QString());
        }));
    return prepared;
}

// Holds when the options ask for nothing that changes the loaded model beyond Owner and the
// AfterGlobalData hook.
bool SkinLoadOptions::KeepStoredModel() const {
    return CommonSections.trimmed().isEmpty() && HueOffset == 0 && Saturation == 0;
}

std::optional<TsSkinModel> PreparedSkinModel::Take(const SkinLoadOptions& how) {
    // get consumes the future, so a second Take gives nullopt; it also rethrows any exception of
    // the background load.
    if (!how.KeepStoredModel() || !load_ || !load_->valid())
        return std::nullopt;
    TsSkinModel model = load_->get();
    // The background load had default options, so Owner and the hook are applied here, as
    // LoadSkinModel would have applied them.
    for (TsMaskData& mask : model.Images.Masks)
        mask.Owner = how.Owner;
    if (how.AfterGlobalData)
        how.AfterGlobalData(model.Data);
    return model;
}

namespace {

// Every colour of the model that a skin change turns; "no colour" stays.
void ForEachColor(TsSkinModel& model, const std::function<int32_t(int32_t)>& change) {
    auto turn = [&](SkinColor& c) {
        if (c != kNoSkinColor)
            c = SkinColor{change(Value(c))};
    };
    auto turnFonts = [&](TsFontColors& f) {
        for (SkinColor* c : {&f.Text, &f.Left, &f.Top, &f.Right, &f.Bottom})
            turn(*c);
    };
    auto turnSteps = [&](TsGradArray& steps) {
        for (GradientStep& s : steps)
            turn(s.StartColor), turn(s.EndColor);
    };
    for (TsGeneralData& d : model.Sections) {
        for (SkinColor* c : {&d.Color, &d.HotColor, &d.GlowColor, &d.HotGlowColor})
            turn(*c);
        turnFonts(d.FontColors);
        turnFonts(d.HotFontColors);
        turnSteps(d.Gradient);
        turnSteps(d.HotGradient);
        for (TsGenState& look : d.StateData) {
            turn(look.Color);
            turn(look.GlowColor);
            turnFonts(look.FontColors);
            turnSteps(look.Gradient);
        }
    }
    turn(model.Data.Shadow1Color);
    turn(model.Data.BorderColor);
}

// The title-button glyphs whose colours a hue shift keeps.
QStringList KeptGlyphs(int keepHue) {
    // 0 keeps no glyph, any other value keeps the close glyphs, and 1 keeps every title glyph; so
    // 2 keeps only BICONCLOSE and SICONCLOSE.
    QStringList keys;
    if (keepHue != 0)
        keys << QStringLiteral("BICONCLOSE") << QStringLiteral("SICONCLOSE");
    if (keepHue == 1)
        keys << QStringLiteral("BICONMAX") << QStringLiteral("BICONMIN")
             << QStringLiteral("BICONNORM") << QStringLiteral("BICONHELP")
             << QStringLiteral("SICONMAX") << QStringLiteral("SICONMIN")
             << QStringLiteral("SICONNORM");
    return keys;
}

void ChangePictures(TsSkinModel& model, const QStringList& keep,
                    const std::function<void(platform::Bitmap&)>& change) {
    auto kept = [&](const TsMaskData& m) {
        return m.SectionName == kGlobalInfo && keep.contains(m.KeyName);
    };
    // Kept glyphs on the master picture are copied out before the change and pasted back after it,
    // clipped to the master's rectangle. Kept glyphs with their own picture are left unchanged
    // below.
    std::vector<std::pair<QRect, QImage>> saved;
    for (const TsMaskData& m : model.Images.Masks)
        if (kept(m) && !m.OwnImage) {
            const QRect area(m.Area.Left, m.Area.Top, m.Area.Width(), m.Area.Height());
            saved.emplace_back(area, model.Images.MasterImage.Image().copy(area));
        }
    change(model.Images.MasterImage);
    for (const auto& [area, picture] : saved) {
        const QRect inside = area.intersected(model.Images.MasterImage.Rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            std::copy_n(reinterpret_cast<const uint32_t*>(picture.constScanLine(y - area.top())) +
                            (inside.left() - area.left()),
                        inside.width(), model.Images.MasterImage.ScanLine(y) + inside.left());
    }
    // Masks that share one picture share the changed one too: each picture
    // is changed once, however many keys name it. (The pictures as they were
    // are held until the end, so that no other takes their place in memory.)
    QHash<const uchar*, std::pair<platform::Bitmap, platform::Bitmap>> changed;
    for (TsMaskData& m : model.Images.Masks) {
        if (!m.OwnImage || kept(m))
            continue;
        // Keyed by the pixel buffer's address, so masks whose pictures share one buffer find the
        // picture already changed.
        const uchar* pixels = m.OwnImage->Image().constBits();
        if (const auto it = changed.constFind(pixels); it != changed.cend()) {
            *m.OwnImage = it->second;
            continue;
        }
        const platform::Bitmap before = *m.OwnImage;
        change(*m.OwnImage);
        changed.insert(pixels, {before, *m.OwnImage});
    }
}

} // namespace

void ShiftSkinHue(TsSkinModel& model, int degrees) {
    // The hue shift keeps the glyphs chosen by BIKeepHue; the saturation shift keeps none.
    ChangePictures(model, KeptGlyphs(model.Data.BIKeepHue),
                   [degrees](platform::Bitmap& b) { ApplyHueToBitmap(b, degrees); });
    ForEachColor(model, [degrees](int32_t c) { return ChangeHue(c, degrees); });
}

void ShiftSkinSaturation(TsSkinModel& model, int amount) {
    ChangePictures(model, {},
                   [amount](platform::Bitmap& b) { ApplySaturationToBitmap(b, amount); });
    ForEachColor(model, [amount](int32_t c) { return ChangeSaturation(c, amount); });
}

QString VersionText(double version) {
    // Up to 15 significant digits, with trailing zeros dropped: 7.0 gives "7" and 7.25 gives
    // "7.25".
    return QString::number(version, 'g', 15);
}

} // namespace skin
