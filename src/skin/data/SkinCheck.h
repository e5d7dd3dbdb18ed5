// A skin author's check: every problem of a skin that its author should fix,
// each with the section and key it lies in. The skin tool's check prints
// them; the program refuses a skin named on its command line, or changed
// under it, that has an error among them.
#pragma once

#include "skin/data/SkinModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace skin {

struct SkinProblem {
    bool Error = true; // else a warning: the skin loads, but not as meant
    QString Section, Key, Message;
    // "error: [SECTION] KEY: MESSAGE"
    QString Line() const;
};

// What a program's windows are painted from: the sections its controls bind
// to, and the masks (section, key) it cannot do without. A skin without one
// of them is an error.
struct SkinNeeds {
    std::span<const char* const> Sections;
    std::span<const std::pair<const char*, const char*>> Masks;
};

struct CheckedSkin {
    std::vector<SkinProblem> Problems; // in the order of the options text
    // The skin loaded as asked, when it has no error.
    std::optional<TsSkinModel> Model;
    bool HasErrors() const;
};

// Checks a skin's options text and its pictures (from `pictures`) and, when
// no error is found, loads it as `how` says; an error of that load is the
// last problem. Without `how`, the skin is only checked.
CheckedSkin CheckSkin(const QByteArray& options, const PictureSource& pictures,
                      const SkinNeeds& needs = {},
                      const std::optional<SkinLoadOptions>& how = SkinLoadOptions{});

// The skin at `path` (a package file or a skin folder, taken as given),
// checked and loaded. Throws ESkinError when there is no skin there or it
// has an error: the message names the path and lists the first errors, one
// a line, by section and key.
TsSkinModel LoadCheckedSkin(const QString& path, const SkinNeeds& needs,
                            const SkinLoadOptions& how = {});

// The picture files an options text names (MASTERBITMAP and every value
// that names a picture), in upper case as the engine looks them up, each
// once.
QStringList NamedPictures(const TIniFile& options);

} // namespace skin
