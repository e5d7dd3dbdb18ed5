/*
 * Implements the skin manager: the process-wide host and default manager, property setters, the
 * load path, the announcements to controls and the queries painting makes. Setters record the
 * choice and, when active, call LoadSkin, which builds a complete model through BuildModel and
 * only then hands it to PutInForce; ApplySkin or RemoveSkin then broadcast the change. The fields
 * model_, lookup_, held_, active_, building_ and commonIndexes_ are shared by every step. Each
 * index in commonIndexes_ is read through lookup_, so lookup_ must be rebuilt from a new model
 * before the indexes are refreshed.
 */
#include "skin/data/TsSkinManager.h"

#include "platform/FlagGuard.h"
#include "platform/Paths.h"
#include "skin/data/SkinLooks.h"
#include "skin/data/SkinNotifier.h"
#include "skin/data/SkinPackage.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace skin {

using platform::Control;

using platform::FlagGuard;

namespace {

// Shared by every manager in the process; while it is null, errors and messages go to the log and
// no forms receive broadcasts.
TsSkinHost* gHost = nullptr;
// Set by the first manager constructed or by SetIsDefault(true), and cleared by the destructor of
// the manager it points to.
TsSkinManager* gDefault = nullptr;

const QString kOptionsFile = QStringLiteral("Options.dat");
const QString kVersionMessage = QStringLiteral(
    "This version of the skin is not completely supported by the skin engine in use.\r\n"
    "The components must be updated to the latest version to use this skin.");
// A skin whose version is above this gets kVersionMessage through the load's notice, once its
// skin-wide data are read; for example, 8.0 triggers it and 7.99 does not.
constexpr double kNewestVersion = 7.99;

// The base against which ResolveSkinDirectory resolves the stored skin directory, with a trailing
// '/'.
QString ProgramFolder() {
    return platform::ExecutableFolder() + u'/';
}

// A directory counts as a skin folder only when FindInFolder finds an options file in it, so a
// folder of pictures without one is not listed.
bool IsSkinFolder(const QString& local) {
    return QFileInfo(local).isDir() &&
           platform::FileExists(platform::FindInFolder(local, kOptionsFile));
}

} // namespace

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

void TsSkinManager::SetHost(TsSkinHost* host) {
    gHost = host;
}
TsSkinHost* TsSkinManager::Host() {
    return gHost;
}
TsSkinManager* TsSkinManager::DefaultManager() {
    return gDefault;
}

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

TsSkinManager::TsSkinManager() {
    // Only the first manager constructed becomes the default; later ones take over only through
    // SetIsDefault(true).
    if (!gDefault)
        gDefault = this;
    MenuSupport.ExtraLineFont.Name = QStringLiteral("MS Sans Serif");
}

TsSkinManager::~TsSkinManager() {
    // Removes the held skin and its creation hook before the default pointer is dropped; a manager
    // that is already inactive skips this, because SetActive returns at once when the value is
    // unchanged.
    SetActive(false);
    if (gDefault == this)
        gDefault = nullptr;
}

void TsSkinManager::BeginLoading() {
    // Until Loaded(), ApplySkin and the Prepare command do nothing, and deactivating keeps the
    // model, so settings can be applied in any order without announcing anything.
    building_ = true;
}

void TsSkinManager::Loaded() {
    building_ = false;
    if (skinDirectory_.isEmpty())
        skinDirectory_ = DefaultSkinDirectory();
    if (MenuSupport.IcoLineSkin.isEmpty())
        MenuSupport.IcoLineSkin = QStringLiteral("ICOLINE");
    // Announces now the skin that was loaded while building_ was set, because ApplySkin skipped it
    // at that time.
    if (active_ && !skinName_.isEmpty())
        ApplySkin(false);
    UpdateStdDialogs();
}

void TsSkinManager::UpdateStdDialogs() {
    // Both conditions must hold; for example, SkinningRules = srStdForms (1) gives 1 & 2 = 0, so
    // dialogs stay unskinned even while active.
    stdDialogs_ = (SkinningRules & srStdDialogs) && active_;
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

void TsSkinManager::SetIsDefault(bool value) {
    // Passing false never demotes: gDefault still points here if it did before.
    if (!value)
        return; // stays the default if it already is
    gDefault = this;
    // The new default re-announces its state, which also installs the creation hook on the next
    // ApplySkin when a skin is active.
    if (active_)
        ApplySkin(false);
    else
        RemoveSkin();
}

void TsSkinManager::SetActive(bool value) {
    // An unchanged value returns at once, so setting it twice does not reload the skin.
    if (value == active_)
        return;
    active_ = value;
    if (value) {
        // The current choice doubles as the fallback, so a failed load restores the same name and
        // path; LoadSkin updates the dialog flag itself, hence the early return.
        LoadSkin(CurrentChoice());
        return;
    }
    // While building, the model stays, but the indexes and the dialog flag follow the new state.
    if (!building_)
        RemoveSkin();
    UpdateCommonIndexes();
    UpdateStdDialogs();
}

void TsSkinManager::SetCommonSections(const QStringList& lines) {
    commonSections_.clear();
    for (QString line : lines) {
        // Comment lines starting with ';' are kept as written; every other line loses all spaces
        // and tabs, so "Color = 1" becomes "Color=1".
        if (!line.startsWith(u';'))
            line.remove(u' ').remove(u'\t');
        commonSections_ << line;
    }
    if (active_)
        LoadSkin(CurrentChoice());
    else
        UpdateStdDialogs();
}

void TsSkinManager::SetSkinDirectory(const QString& directory) {
    if (directory == skinDirectory_)
        return;
    skinDirectory_ = directory;
    // Only the model's folder is updated here; no skin is reloaded, and the next load searches the
    // new directory.
    model_.Data.SkinFolder = ResolveSkinDirectory(directory, ProgramFolder());
}

void TsSkinManager::SetHueOffset(int value) {
    if (value == hueOffset_)
        return;
    hueOffset_ = value;
    // Reload does nothing unless a skin is held, so a value set before the first load is simply
    // used by that load.
    Reload();
}

void TsSkinManager::SetSaturation(int value) {
    if (value == saturation_)
        return;
    saturation_ = value;
    Reload();
}

QString TsSkinManager::SkinInfo() const {
    // "N/A" unless a skin is both held and active.
    return held_ && active_ ? VersionText(model_.Data.Version) : QStringLiteral("N/A");
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

namespace {

// A skin's name from its path: a package's name without ".asz", or the
// folder's (a trailing separator or a relative path name the same skin).
QString SkinNameAt(const QString& path) {
    // The path is made absolute and cleaned first, so "skins/Blue/" and an absolute path to the
    // same folder both give "Blue"; for a file, completeBaseName turns "Blue.asz" into "Blue" and
    // "Blue.v2.asz" into "Blue.v2".
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return info.isDir() ? info.fileName() : info.completeBaseName();
}

} // namespace

void TsSkinManager::SetSkinName(const QString& name) {
    // Captured before the fields change, so LoadSkin can restore this choice when the new skin
    // fails to load.
    const Choice old = CurrentChoice();
    skinName_ = name;
    skinPath_.clear();
    needs_.reset();
    // While inactive, the choice is only recorded; it is loaded when SetActive(true) is called.
    if (!active_) {
        UpdateStdDialogs();
        return;
    }
    LoadSkin(old);
}

void TsSkinManager::SetSkinPath(const QString& path, std::optional<SkinNeeds> needs) {
    const Choice old = CurrentChoice();
    skinName_ = SkinNameAt(path);
    skinPath_ = path;
    needs_ = needs;
    if (!active_) {
        UpdateStdDialogs();
        return;
    }
    LoadSkin(old);
}

void TsSkinManager::LoadSkin(const Choice& old) {
    // Cleared for the whole load; ApplySkin sets it again, while RemoveSkin leaves it cleared.
    model_.Data.SkinReady = false;
    try {
        // Passing true lets an unknown name fall back to the first stored skin; no model at all
        // means there is no skin anywhere, so the manager turns itself off.
        if (auto model = BuildModel(skinName_, true))
            PutInForce(std::move(*model));
        else
            active_ = false;
    } catch (const std::exception& error) {
        const bool fromPath = !skinPath_.isEmpty();
        skinName_ = old.Name;
        skinPath_ = old.Path;
        needs_ = old.Needs;
        // A broken skin at the very first load: nothing is held yet, so
        // take the first stored skin as when no skin is found at all.
        const bool fallBack = !held_ && !internalSkins_.empty();
        QString message = QString::fromStdString(error.what());
        if (fallBack && fromPath)
            message += QStringLiteral("\nThe program's own skin is used instead.");
        ShowError(message);
        if (fallBack) {
            TsStoredSkin& first = internalSkins_.front();
            skinName_ = first.Name;
            skinPath_.clear();
            needs_.reset();
            // A fallback that fails as well is reported too; held_ then stays false and the check
            // below switches the manager off.
            try {
                PutInForce(BuildStoredModel(first, LoadOptions(nullptr)));
            } catch (const std::exception& second) {
                ShowError(QString::fromStdString(second.what()));
            }
        }
        if (!held_)
            active_ = false;
    }
    // The outcome is either a full removal with its broadcasts, or a new skin announced with a
    // refresh.
    if (!active_)
        RemoveSkin();
    else
        ApplySkin(true);
    UpdateStdDialogs();
}

// Builds the load options from the manager's current settings; with no notice given, a skin that
// is too new is reported in a message box.
SkinLoadOptions TsSkinManager::LoadOptions(std::function<void(const QString&)> notice) {
    SkinLoadOptions how;
    how.CommonSections = commonSections_.join(u'\n');
    how.Owner = this;
    how.HueOffset = hueOffset_;
    how.Saturation = saturation_;
    if (!notice)
        notice = [this](const QString& message) { ShowMessage(message); };
    // The notice is captured by value, so the callback can run after this function returns.
    how.AfterGlobalData = [notice](const TsSkinData& data) {
        if (data.Version > kNewestVersion)
            notice(kVersionMessage);
    };
    return how;
}

TsSkinModel TsSkinManager::BuildModelAt(const QString& path, const std::optional<SkinNeeds>& needs,
                                        const SkinLoadOptions& how) {
    // Called before loading so that a path holding no skin throws first; with needs, the checked
    // loader refuses a skin the check finds faulty.
    const SkinPlace place = PlaceOfSkin(path); // throws where nothing there is a skin
    TsSkinModel model = needs ? LoadCheckedSkin(path, *needs, how) : LoadSkinFromPath(path, how);
    fromPackage_ = !QFileInfo(path).isDir();
    loadedFrom_ = QFileInfo(path).absoluteFilePath();
    // For example, a place with Folder "/s" and Name "Blue" gives "/s/Blue/" for a folder skin and
    // "/s/" for a package.
    model.Data.SkinFolder = place.Folder + u'/' + (fromPackage_ ? QString() : place.Name + u'/');
    return model;
}

TsSkinModel TsSkinManager::BuildStoredModel(TsStoredSkin& stored, const SkinLoadOptions& how) {
    loadedFrom_.clear();
    // A stored skin without data still loads: an empty options text and no pictures go through the
    // same options.
    if (stored.Data.isEmpty()) {
        fromPackage_ = false;
        return LoadSkinModel(TIniFile(), PictureSource{}, how);
    }
    // A load started ahead serves when the manager's settings keep the
    // stored model.
    std::optional<TsSkinModel> model = stored.Prepared.Take(how);
    if (!model)
        model = LoadSkinFromPackage(UnpackPackage(stored.Data), QString(), how);
    fromPackage_ = true;
    return std::move(*model);
}

// Search order: the explicit path, then "<name>.asz" in the skin directory, then a folder named
// name, then a stored skin of that name, and with choose the first stored skin.
std::optional<TsSkinModel> TsSkinManager::BuildModel(const QString& name, bool choose) {
    const SkinLoadOptions how = LoadOptions(nullptr);
    if (!skinPath_.isEmpty())
        return BuildModelAt(skinPath_, needs_, how);
    const QString resolved = ResolveSkinDirectory(skinDirectory_, ProgramFolder());
    // Files are searched through the mapped local directory, while SkinFolder keeps the resolved
    // stored form joined with backslashes.
    const QString localDirectory = platform::MapPath(resolved);
    auto finish = [](TsSkinModel model, const QString& folder) {
        model.Data.SkinFolder = folder;
        return model;
    };

    const QString packagePath =
        platform::FindInFolder(localDirectory, name + QStringLiteral(".asz"));
    // An empty name never matches a package or a folder; such a name goes straight to the stored
    // skins.
    const auto package = !name.isEmpty() && platform::FileExists(packagePath)
                             ? UnpackPackageFile(packagePath)
                             : std::nullopt;
    if (package) {
        TsSkinModel model = LoadSkinFromPackage(*package, localDirectory, how);
        fromPackage_ = true;
        loadedFrom_ = packagePath;
        return finish(std::move(model), resolved + u'\\');
    }
    const QString folder = platform::FindInFolder(localDirectory, name);
    if (auto model = name.isEmpty() ? std::nullopt : LoadSkinFromFolder(folder, how)) {
        fromPackage_ = false;
        loadedFrom_ = folder;
        return finish(std::move(*model), resolved + u'\\' + name + u'\\');
    }

    auto item = std::find_if(internalSkins_.begin(), internalSkins_.end(),
                             [&](const TsStoredSkin& s) { return s.Name == name; });
    if (item == internalSkins_.end()) {
        // Reload passes false, so a name found nowhere leaves the held skin untouched instead of
        // switching skins.
        if (internalSkins_.empty() || !choose)
            return std::nullopt;
        item = internalSkins_.begin();
        // The fallback renames the choice, so SkinName reports the stored skin actually loaded.
        skinName_ = item->Name;
    }
    return finish(BuildStoredModel(*item, how), QString());
}

void TsSkinManager::PutInForce(TsSkinModel model) {
    // Order matters: lookup_ is built from the moved-in model before UpdateCommonIndexes, whose
    // FindSection calls read lookup_. Nothing is announced here; callers do that.
    model_ = std::move(model);
    lookup_ = SkinLookup(model_.Sections, model_.Images);
    held_ = true;
    UpdateCommonIndexes();
}

std::optional<QString>
TsSkinManager::LoadQuietly(const QString& path, std::optional<SkinNeeds> needs,
                           const std::function<void(const QString&)>& notice) {
    try {
        const std::function<void(const QString&)> quiet = [](const QString&) {};
        // The choice fields change only after the build succeeds, so a failure leaves the name,
        // path and model in force; with no notice given, a version notice is dropped.
        TsSkinModel model = BuildModelAt(path, needs, LoadOptions(notice ? notice : quiet));
        skinName_ = SkinNameAt(path);
        skinPath_ = path;
        needs_ = needs;
        PutInForce(std::move(model));
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    }
    ApplySkin(true);
    return std::nullopt;
}

void TsSkinManager::Reload() {
    // Without a held skin there is nothing to rebuild, so hue and saturation changes wait for the
    // next load.
    if (!held_)
        return;
    try {
        if (auto model = BuildModel(skinName_, false))
            PutInForce(std::move(*model));
    } catch (const std::exception& error) {
        // On failure the previous model stays in force; either way the controls are told to
        // prepare and refresh, not that a new skin arrived.
        ShowError(QString::fromStdString(error.what()));
    }
    RefreshSkin();
}

void TsSkinManager::UpdateCommonIndexes() {
    commonIndexes_ = TsCommonIndexes{
        .GlobalInfo = FindSection(kGlobalInfo),
        .Form = FindSection(QStringLiteral("FORM")),
        .FormTitle = FindSection(QStringLiteral("FORMTITLE")),
        .Caption = FindSection(QStringLiteral("CAPTION")),
        .MenuLine = FindSection(QStringLiteral("MENULINE")),
        .MainMenu = FindSection(QStringLiteral("MAINMENU")),
        .MenuItem = FindSection(QStringLiteral("MENUITEM")),
        .Selection = FindSection(QStringLiteral("SELECTION")),
        .Edit = FindSection(QStringLiteral("EDIT")),
        .ScrollBar = FindSection(QStringLiteral("SCROLLBAR1H")),
    };
}

// ---------------------------------------------------------------------------
// Announcing
// ---------------------------------------------------------------------------

void TsSkinManager::ApplySkin(bool animated) {
    if (building_)
        return;
    // SkinReady is false while the changed signal and the new-skin command go out, and true only
    // afterwards.
    model_.Data.SkinReady = false;
    UpdateCommonIndexes();
    emit changed();
    Announce<SkinCmdNewSkin>();
    model_.Data.SkinReady = true;
    // Only the default manager installs the hook, once; the flag is set even without a host, so a
    // host set later is not asked to install it until RemoveSkin clears the flag.
    if (IsDefault() && !hookInstalled_) {
        hookInstalled_ = true;
        if (gHost)
            gHost->InstallCreationHook();
    }
    if (animated)
        RefreshSkin();
}

void TsSkinManager::RefreshSkin() {
    // The Prepare command is skipped while building, but the refresh is sent in every case.
    if (!building_)
        Announce<SkinCmdPrepare>();
    Announce<SkinCmdRefresh>();
}

void TsSkinManager::RemoveSkin() {
    FlagGuard removing(removing_);
    if (hookInstalled_) {
        hookInstalled_ = false;
        if (gHost)
            gHost->RemoveCreationHook();
    }
    model_.Data.SkinReady = false;
    // The signal and the command go out before the model is cleared, so receivers still see the
    // old skin's data.
    emit removed();
    Announce<SkinCmdRemoveSkin>();
    // The skin folder survives the reset, keeping the value SetSkinDirectory gave.
    const QString folder = model_.Data.SkinFolder;
    model_ = TsSkinModel();
    model_.Data.SkinFolder = folder;
    lookup_ = SkinLookup();
    held_ = false;
    loadedFrom_.clear();
    UpdateCommonIndexes();
}

void TsSkinManager::Broadcast(const platform::Message& message) {
    // Without a host the form list is empty.
    SkinNotifier::Broadcast(message, this,
                            gHost ? gHost->ApplicationForms() : std::vector<Control*>());
}

void TsSkinManager::ShowError(const QString& message) const {
    if (gHost)
        gHost->ShowError(message);
    else
        qWarning().noquote() << message;
}

void TsSkinManager::ShowMessage(const QString& message) const {
    if (gHost)
        gHost->ShowMessage(message);
    else
        qWarning().noquote() << message;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

int TsSkinManager::FindSection(const QString& name) const {
    return lookup_.Section(name);
}
int TsSkinManager::FindMask(int sectionIndex, const QString& sectionName,
                            const QString& key) const {
    return lookup_.Mask(sectionIndex, sectionName, key);
}
int TsSkinManager::FindMaskExact(const QString& sectionName, const QString& key) const {
    return lookup_.MaskExact(sectionName, key);
}
int TsSkinManager::FindTexture(int sectionIndex, const QString& sectionName,
                               const QString& key) const {
    return lookup_.Texture(sectionIndex, sectionName, key);
}
int TsSkinManager::FindPattern(int sectionIndex, const QString& sectionName,
                               const QString& key) const {
    return lookup_.Pattern(sectionIndex, sectionName, key);
}
int TsSkinManager::MaskLeftWidth(int mask) const {
    return skin::MaskLeftWidth(model_.Images, mask);
}
int TsSkinManager::MaskTopWidth(int mask) const {
    return skin::MaskTopWidth(model_.Images, mask);
}
int TsSkinManager::MaskRightWidth(int mask) const {
    return skin::MaskRightWidth(model_.Images, mask);
}
int TsSkinManager::MaskBottomWidth(int mask) const {
    return skin::MaskBottomWidth(model_.Images, mask);
}
bool TsSkinManager::IsValidMask(int mask) const {
    return skin::IsValidMask(model_.Images, mask);
}
bool TsSkinManager::IsValidSection(int index) const {
    // Valid indexes run from 0 to the section count minus one, so a common index of -1 makes
    // Section return null and the colour getters fall back.
    return index >= 0 && index < int(model_.Sections.size());
}

namespace {

RgbColor SysRgb(int index) {
    return RgbColor{platform::GetSysColor(index)};
}

} // namespace

const TsGeneralData* TsSkinManager::Section(int index) const {
    return IsValidSection(index) ? &model_.Sections[size_t(index)] : nullptr;
}

RgbColor TsSkinManager::GlobalColor() const {
    const TsGeneralData* g = Section(commonIndexes_.GlobalInfo);
    // With no GLOBALINFO section the system button-face colour is used; GlobalFontColor instead
    // gives kNoColor.
    return g ? ToRgb(g->Color) : SysRgb(platform::COLOR_BTNFACE);
}

RgbColor TsSkinManager::GlobalFontColor() const {
    const TsGeneralData* g = Section(commonIndexes_.GlobalInfo);
    return g ? ToRgb(g->FontColors.Text) : kNoColor;
}

RgbColor TsSkinManager::GlobalHotColor() const {
    const TsGeneralData* g = Section(commonIndexes_.GlobalInfo);
    return g ? ToRgb(g->HotColor) : SysRgb(platform::COLOR_WINDOW);
}

RgbColor TsSkinManager::EditFontColor() const {
    const TsGeneralData* e = Section(commonIndexes_.Edit);
    // Uses the first entry of the EDIT section's state data.
    return e ? ToRgb(e->StateData[0].FontColors.Text) : SysRgb(platform::COLOR_WINDOWTEXT);
}

RgbColor TsSkinManager::HighlightColor(bool hot) const {
    if (const TsGeneralData* s = Section(commonIndexes_.Selection)) {
        // The selection section's colour for the hot or normal state wins when it is drawn;
        // otherwise the menu item's hot colour is used unless it is white (0xFFFFFF), and else the
        // system highlight.
        const SkinColor c = LookFor(*s, HotIf(hot)).Color;
        if (IsDrawnColor(c))
            return ToRgb(c);
    }
    if (const TsGeneralData* m = Section(commonIndexes_.MenuItem))
        if (IsDrawnColor(m->HotColor) && m->HotColor != SkinColor{0xFFFFFF})
            return ToRgb(m->HotColor);
    return SysRgb(platform::COLOR_HIGHLIGHT);
}

RgbColor TsSkinManager::HighlightTextColor(bool hot) const {
    if (const TsGeneralData* s = Section(commonIndexes_.Selection)) {
        const SkinColor c = LookFor(*s, HotIf(hot)).FontColors.Text;
        if (IsDrawnColor(c))
            return ToRgb(c);
    }
    if (const TsGeneralData* m = Section(commonIndexes_.MenuItem))
        if (IsDrawnColor(m->HotFontColors.Text))
            return ToRgb(m->HotFontColors.Text);
    return SysRgb(platform::COLOR_HIGHLIGHTTEXT);
}

// Stored skins come first, then the skin directory's entries in name order; a folder and a package
// with the same name are both listed.
QString TsSkinManager::ListSkins(QStringList& list, int mode) const {
    list.clear();
    for (const TsStoredSkin& s : internalSkins_)
        list << s.Name;
    const QDir dir(platform::MapPath(ResolveSkinDirectory(skinDirectory_, ProgramFolder())));
    if (dir.exists()) {
        const auto entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().startsWith(u'.'))
                continue;
            // Mode 0 lists folders only and mode 1 packages only; any other value, not just 2,
            // lists both, and names starting with '.' are always skipped.
            if (entry.isDir() && mode != 1 && IsSkinFolder(entry.filePath()))
                list << entry.fileName();
            else if (entry.isFile() && mode != 0 &&
                     entry.suffix().compare(QStringLiteral("asz"), Qt::CaseInsensitive) == 0)
                list << entry.completeBaseName();
        }
    }
    // Taken before sorting, so it is the first stored skin's name when there is one, else the
    // first qualifying entry in name order, and empty when nothing is found.
    const QString first = list.value(0);
    list.sort();
    return first;
}

} // namespace skin
