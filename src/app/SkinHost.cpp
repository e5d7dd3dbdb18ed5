/*
 * Connects the skin manager to the application: SkinHost gives it the list of the program's forms,
 * the error and message boxes, and the hooks that watch new controls being created.
 * InstallSkinHost registers one host for the whole program. ApplyStoredSkinSettings must run while
 * the manager is loading: it registers the built-in wood skin and the menu settings, then picks
 * the skin to use. When a skin is loaded by name from a path, its problems are written to standard
 * error.
 */
#include "app/SkinHost.h"

#include "app/InternalSkin.h"
#include "app/SkinNeeds.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "skin/data/SkinCheck.h"
#include "skin/frame/CreationWatch.h"

#include <cstdio>

namespace app {

// Copies the form list as Control pointers, so the caller gets its own vector.
std::vector<platform::Control*> SkinHost::ApplicationForms() {
    const auto& forms = platform::TForm::Forms();
    return std::vector<platform::Control*>(forms.begin(), forms.end());
}

void SkinHost::ShowError(const QString& message) {
    platform::ShowErrorBox(message);
}

void SkinHost::ShowMessage(const QString& message) {
    // Message boxes here break lines with "\n" alone.
    QString text = message;
    // Converts every \r\n to \n on a copy; the caller's string stays unchanged.
    platform::ShowMessage(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void SkinHost::InstallCreationHook() {
    skin::InstallCreationWatch();
}

void SkinHost::RemoveCreationHook() {
    skin::RemoveCreationWatch();
}

void InstallSkinHost() {
    // The static host lives until the program ends; a host already registered is kept, and this
    // one is not set.
    static SkinHost host;
    if (!skin::TsSkinManager::Host())
        skin::TsSkinManager::SetHost(&host);
}

namespace {

// A skin of the Skins folder is used as it loads; what the skin check finds
// in it is told on standard error, for its author.
void TellSkinProblems(const QString& path) {
    auto tell = [&](const QString& text) {
        std::fprintf(stderr, "charolist: the skin at \"%s\": %s\n", path.toLocal8Bit().constData(),
                     text.toLocal8Bit().constData());
    };
    // Any exception from reading or checking the skin is written out like a problem and goes no
    // further.
    try {
        const skin::SkinFiles files = skin::ReadSkinFiles(path);
        for (const skin::SkinProblem& problem :
             skin::CheckSkin(files.Options.value_or(QByteArray()), files.Pictures(), kSkinNeeds,
                             std::nullopt)
                 .Problems)
            tell(problem.Line());
    } catch (const std::exception& error) {
        tell(QString::fromStdString(error.what()));
    }
}

} // namespace

void ApplyStoredSkinSettings(skin::TsSkinManager& manager, const QString& skinPath) {
    // The built-in skin, registered with a zero shadow colour, offset and transparency.
    skin::TsStoredSkin wood;
    wood.Name = content::kInternalSkinName;
    wood.Shadow1Color = skin::SkinColor{0};
    wood.Shadow1Offset = 0;
    wood.Shadow1Transparency = 0;
    wood.Data = content::InternalSkinPackage();
    wood.Prepared = content::PreparedInternalSkin();
    manager.SetInternalSkins({wood});
    manager.MenuSupport.IcoLineSkin = QStringLiteral("ICOLINE");
    manager.MenuSupport.ExtraLineFont.Name = QStringLiteral("MS Sans Serif");
    manager.MenuSupport.ExtraLineFont.Height = 11;
    manager.MenuSupport.ExtraLineFont.Color = platform::clWindowText;
    manager.SetSkinDirectory(skin::TsSkinManager::DefaultSkinDirectory());
    // An explicit path is loaded with the program's skin needs, and then the function returns; no
    // problem list is written for it.
    if (!skinPath.isEmpty()) {
        manager.SetSkinPath(skinPath, kSkinNeeds);
        return;
    }
    manager.SetSkinName(QStringLiteral("Wood"));
    // The problem list is written only when the named skin was loaded from a path; an empty
    // LoadedFrom skips it.
    if (!manager.LoadedFrom().isEmpty())
        TellSkinProblems(manager.LoadedFrom());
}

} // namespace app
