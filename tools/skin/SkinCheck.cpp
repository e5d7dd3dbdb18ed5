/*
 * Checks a skin against the application's needs and prints each problem, then a tally. The skin
 * comes from the built-in package when the argument is "--internal", otherwise from the files the
 * argument names; an empty built-in package or absent options text throws ESkinError.
 */
#include "SkinCheck.h"

#include "app/SkinNeeds.h"
#include "skin/data/SkinCheck.h"
#include "skin/data/SkinPackage.h"

#include <cstdio>

int CheckCommand(const QString& skinArgument, const QByteArray& internal) {
    skin::SkinFiles files;
    if (skinArgument == QStringLiteral("--internal")) {
        if (internal.isEmpty())
            throw skin::ESkinError("This build holds no internal skin");
        files.Package = skin::UnpackPackage(internal);
        files.Options = files.Package->OptionsText;
    } else {
        files = skin::ReadSkinFiles(skinArgument);
    }
    if (!files.Options)
        throw skin::ESkinError("The package holds no options text (Options.dat)");
    const std::vector<skin::SkinProblem> problems =
        skin::CheckSkin(*files.Options, files.Pictures(), app::kSkinNeeds).Problems;
    int errors = 0;
    for (const skin::SkinProblem& p : problems) {
        std::printf("%s\n", p.Line().toUtf8().constData());
        // Each problem counts as either an error or a warning, so the warnings printed below are
        // the rest.
        errors += p.Error;
    }
    std::printf("%d errors, %d warnings\n", errors, int(problems.size()) - errors);
    // Warnings alone still give 0, so only errors make the command fail.
    return errors > 0 ? 1 : 0;
}
