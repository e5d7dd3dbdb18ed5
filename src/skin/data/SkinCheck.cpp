/*
 * Finds a skin's problems without loading it whole. A Checker runs its checks in a fixed order:
 * the section count, unknown keys, PARENTCLASS links, pictures, masks, and the sections and masks
 * a program needs. Each check appends problems with their section and key. Pictures are read
 * through a PictureSource whose cache lives for one CheckSkin call, and each picture's outcome is
 * kept by name, so a picture named by many keys is read once. CheckSkin loads the model only when
 * the checks found no error, and LoadCheckedSkin turns a failed check into a single ESkinError
 * message; NamedPictures uses the same picture test as the checks.
 */
#include "skin/data/SkinCheck.h"

#include "skin/data/SkinPackage.h"
#include "skin/data/SkinSections.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace skin {

namespace {

const QString kGlobal = QStringLiteral("GLOBALINFO");
const QString kParent = QStringLiteral("PARENTCLASS");
const QString kMaster = QStringLiteral("MASTERBITMAP");

// Keys of GLOBALINFO and of sections read by the engine and the program
// beyond the key tables: texts, colours and the masks looked up by name.
const char* const kOtherKeys[] = {
    "VERSION",        "AUTHOR",      "DESCRIPTION",  "SHADOW1COLOR",   "BORDERCOLOR",
    "MASTERBITMAP",   "PARENTCLASS", "BORDERSMASK",  "PATTERN",        "HOTPATTERN",
    "GLYPHMASK",      "GRIPIMAGE",   "IMGTOPLEFT",   "IMGTOPRIGHT",    "IMGBTMLEFT",
    "IMGBTMRIGHT",    "BICONCLOSE",  "BICONMAX",     "BICONMIN",       "BICONNORM",
    "BICONHELP",      "SICONCLOSE",  "SICONMAX",     "SICONMIN",       "SICONNORM",
    "CHECK",          "BOXCHECKED",  "BOXUNCHECKED", "BOXGRAYED",      "RADIOCHECKED",
    "RADIOUNCHECKED", "RADIOGRAYED", "SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED",
    "EXBORDER",       "APATTERN",
};

// The set joins both key tables with the names listed above; Keys and Nearest match upper-cased
// keys against it.
QSet<QString> KnownKeys() {
    QSet<QString> keys;
    for (const SectionKey& k : SectionKeys())
        keys.insert(QString::fromLatin1(k.Key));
    for (const GlobalKey& k : GlobalKeys())
        keys.insert(QString::fromLatin1(k.Key));
    for (const char* k : kOtherKeys)
        keys.insert(QString::fromLatin1(k));
    return keys;
}

// Levenshtein edit distance kept in one row: before row[j] is overwritten it holds the previous
// row's value (above), and diagonal holds the previous row's value at j-1. For example, "COLR" and
// "COLOR" give 1, one insertion.
int Distance(const QString& a, const QString& b) {
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min(
                {above + 1, row[size_t(j - 1)] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// The known key nearest to a misspelt one, within two edits; empty if none.
QString Nearest(const QString& key, const QSet<QString>& known) {
    QString best;
    // Starting at 3 lets only distances 0 to 2 win, and a tie goes to the smaller key, so the
    // answer does not depend on the set's iteration order.
    int bestDistance = 3;
    for (const QString& k : known)
        if (const int d = Distance(key, k); d < bestDistance || (d == bestDistance && k < best))
            best = k, bestDistance = d;
    return bestDistance <= 2 ? best : QString();
}

// A leading '!' always names a picture. Otherwise a value opening with '^', '@' or '~', or holding
// '#', does not, and any other value does when it contains a picture extension in any case:
// "frame.png" does, "^frame.png" does not.
bool IsPictureValue(const QString& value) {
    const QString upper = value.toUpper();
    return value.startsWith(u'!') ||
           (!value.startsWith(u'^') && !value.startsWith(u'@') && !value.startsWith(u'~') &&
            !value.contains(u'#') &&
            (upper.contains(QStringLiteral(".BMP")) || upper.contains(QStringLiteral(".PNG")) ||
             upper.contains(QStringLiteral(".JPG")) || upper.contains(QStringLiteral(".JPEG"))));
}

// The picture a value names, as the engine looks it up.
QString PictureName(const QString& value) {
    // After a '!' the name runs to the next '!', so "!btn.bmp!2" gives "BTN.BMP".
    return value.startsWith(u'!') ? value.mid(1).split(u'!').value(0).toUpper() : value.toUpper();
}

class Checker {
public:
    Checker(const TIniFile& ini, const PictureSource& pictures, const SkinNeeds& needs)
        : ini_(ini), pictures_(pictures), needs_(needs) {}

    // Run moves the list out, so a Checker gives its problems once; they come grouped by check, in
    // the order of the calls below.
    std::vector<SkinProblem> Run() {
        if (ini_.SectionCount() > kMaxSections)
            Add(true, kGlobal, "-",
                QStringLiteral("the skin has %1 sections; the engine takes at most %2")
                    .arg(ini_.SectionCount())
                    .arg(kMaxSections));
        Keys();
        Parents();
        Pictures();
        Masks();
        Needs();
        return std::move(problems_);
    }

private:
    void Add(bool error, const QString& section, const QString& key, const QString& message) {
        problems_.push_back({error, section, key, message});
    }

    // Keys are matched in upper case. An unknown key is only a warning, and it names the nearest
    // known key when one lies within two edits.
    void Keys() {
        const QSet<QString> known = KnownKeys();
        for (const QString& section : ini_.Sections())
            for (const QString& key : ini_.Keys(section)) {
                if (known.contains(key.toUpper()))
                    continue;
                const QString nearest = Nearest(key.toUpper(), known);
                Add(false, section, key,
                    nearest.isEmpty()
                        ? QStringLiteral("the engine knows no such key")
                        : QStringLiteral("the engine knows no such key; did you mean %1?")
                              .arg(nearest));
            }
    }

    // Each section's PARENTCLASS link followed once: a walk stops at a
    // section an earlier walk has been through, so a chain or a loop of any
    // length costs one pass. Each loop is told once, at its section that
    // comes first in the text, and a missing parent is a warning.
    void Parents() {
        const QStringList names = ini_.Sections();
        const int count = ini_.SectionCount();
        // next[i] is the index of i's parent, upper-cased before the lookup. Repeats of a name,
        // and sections without a known parent, keep -1, which ends a walk.
        std::vector<int> next(size_t(count), -1);
        for (int i = 0; i < count; ++i)
            if (ini_.SectionIndex(names[i]) == i)
                next[size_t(i)] =
                    ini_.SectionIndex(ini_.ReadString(names[i], kParent, QString()).toUpper());
        // Unseen has not been reached; OnWalk lies on the current walk; Done was finished by an
        // earlier walk, whose loop, if any, is already recorded.
        enum : char { Unseen, OnWalk, Done };
        std::vector<char> state(size_t(count), Unseen);
        QHash<int, QString> loops; // by the section the loop is told at
        std::vector<int> walk;
        for (int i = 0; i < count; ++i) {
            walk.clear();
            int at = i;
            for (; at >= 0 && state[size_t(at)] == Unseen; at = next[size_t(at)]) {
                state[size_t(at)] = OnWalk;
                walk.push_back(at);
            }
            // Reaching a section that is still OnWalk means the walk came back into itself, and
            // the loop is the tail of walk from that section. For A(0)->B(1)->C(2)->B, the walk is
            // 0,1,2 and stops at 1; the loop 1,2 is shown as "B -> C -> B" and told at B.
            if (at >= 0 && state[size_t(at)] == OnWalk) {
                const auto from = std::find(walk.begin(), walk.end(), at);
                std::vector<int> loop(from, walk.end());
                // Rotating the smallest index to the front ties the loop to its section that comes
                // first in the text, and that section names both ends of the shown chain.
                std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
                QStringList shown;
                for (const int s : loop)
                    shown << names[s];
                shown << names[loop.front()];
                loops.insert(loop.front(), shown.join(QStringLiteral(" -> ")));
            }
            for (const int s : walk)
                state[size_t(s)] = Done;
        }
        for (int i = 0; i < count; ++i) {
            const QString parent = ini_.ReadString(names[i], kParent, QString());
            // Here the parent is looked up as written, and "?" is never reported as missing.
            if (!parent.isEmpty() && parent != QStringLiteral("?") && ini_.SectionIndex(parent) < 0)
                Add(false, names[i], kParent,
                    QStringLiteral("names the section %1, which the skin does not have")
                        .arg(parent));
            if (const auto loop = loops.constFind(i); loop != loops.cend())
                Add(true, names[i], kParent, QStringLiteral("the parents loop: %1").arg(*loop));
        }
    }

    void Pictures() {
        // MASTERBITMAP is checked even when its value would fail IsPictureValue; the lambda skips
        // it so it is not checked twice.
        const QString master = ini_.ReadString(kGlobal, kMaster, QString());
        if (!master.isEmpty())
            Picture(kGlobal, kMaster, master.toUpper());
        ini_.ForEachValue([&](const QString& section, const QString& key, const QString& value) {
            if (IsPictureValue(value) && !(section == kGlobal && key == kMaster))
                Picture(section, key, PictureName(value));
        });
    }

    void Picture(const QString& section, const QString& key, const QString& name) {
        // checked_ keeps each picture's outcome by name, so a picture is read once but its problem
        // is told at every key that names it.
        if (checked_.contains(name)) {
            if (!checked_[name].isEmpty())
                Add(true, section, key, checked_[name]);
            return;
        }
        QString problem;
        if (!pictures_.Load(name)) {
            problem = QStringLiteral("the picture %1 is not in the skin").arg(name);
        } else {
            try {
                // Names containing ".JP" (JPG, JPEG) are read as patterns, others as pictures of
                // any kind; an ESkinError from decoding becomes the problem text.
                const bool jpeg = name.contains(QStringLiteral(".JP"));
                if (jpeg ? !pictures_.Pattern(name) : !pictures_.Picture(name, PictureKind::Any))
                    problem = QStringLiteral("the picture %1 cannot be read").arg(name);
            } catch (const ESkinError& e) {
                problem = QStringLiteral("the picture %1 cannot be read: %2")
                              .arg(name, QString::fromStdString(e.what()));
            }
        }
        checked_.insert(name, problem);
        if (!problem.isEmpty())
            Add(true, section, key, problem);
    }

    // Each mask on its own, so that one malformed value does not hide the
    // others; the pictures are decoded once, in the source's cache.
    void Masks() {
        // Loaded once, for States. A failure is an error and leaves the array empty, and States
        // then says nothing.
        const TsGeneralDataArray sections = Sections();
        const QString master = ini_.ReadString(kGlobal, kMaster, QString());
        ini_.ForEachValue([&](const QString& section, const QString& key, const QString& value) {
            if (value.isEmpty() || (section == kGlobal && key == kMaster))
                return;
            const QChar first = value.front();
            // Only values that might be masks are tried: those opening with '^', '@' or '~', and
            // picture values.
            if (first != u'^' && first != u'@' && first != u'~' && !IsPictureValue(value))
                return;
            // The master picture's key, and this one; in one section when
            // this one is of GLOBALINFO too.
            const QString masterLine = QStringLiteral("%1=%2\n").arg(kMaster, master);
            const QString own = QStringLiteral("%1=%2\n").arg(key, value);
            // Each mask is loaded from a text holding only the master line and its own line.
            // Inside GLOBALINFO both go into one section, because reads go to the first of two
            // sections that share a name. For example, BORDERSMASK of BUTTON gives
            // "[GLOBALINFO]\nMASTERBITMAP=...\n[BUTTON]\nBORDERSMASK=...\n".
            const TIniFile one = TIniFile::FromText(
                section == kGlobal
                    ? QStringLiteral("[%1]\n%2%3").arg(kGlobal, masterLine, own)
                    : QStringLiteral("[%1]\n%2[%3]\n%4").arg(kGlobal, masterLine, section, own));
            TsSkinImages images;
            try {
                LoadMasks(one, pictures_, images);
            } catch (const ESkinError& e) {
                Add(true, section, key, QString::fromStdString(e.what()));
                return;
            }
            // Only the mask of this section and key is checked, whatever else LoadMasks returns.
            for (const TsMaskData& m : images.Masks)
                if (m.SectionName == section && m.KeyName == key)
                    Mask(m, images.MasterImage, sections);
        });
    }

    void Mask(const TsMaskData& m, const platform::Bitmap& master,
              const TsGeneralDataArray& sections) {
        const platform::Bitmap& picture = m.OwnImage ? *m.OwnImage : master;
        const QRect area(m.Area.Left, m.Area.Top, m.Area.Width(), m.Area.Height());
        if (!m.OwnImage && picture.Empty()) {
            Add(true, m.SectionName, m.KeyName,
                QStringLiteral("lies on the master picture, and there is none (MASTERBITMAP "
                               "of GLOBALINFO)"));
            return;
        }
        // QRect::contains requires the whole area to lie within the picture; an empty area is an
        // error too.
        if (area.isEmpty() || !picture.Rect().contains(area)) {
            Add(true, m.SectionName, m.KeyName,
                QStringLiteral("its rectangle %1,%2 %3x%4 lies outside its picture (%5x%6)")
                    .arg(area.x())
                    .arg(area.y())
                    .arg(area.width())
                    .arg(area.height())
                    .arg(picture.Width())
                    .arg(picture.Height()));
            return;
        }
        // Frames lie side by side: an area 90 wide gives 30 per frame at 3 frames and is an error
        // at 4. A count of 0 or less is an error before any division.
        if (m.FrameCount <= 0 || area.width() % m.FrameCount != 0) {
            Add(true, m.SectionName, m.KeyName,
                QStringLiteral("its width %1 does not divide into %2 frames")
                    .arg(area.width())
                    .arg(m.FrameCount));
            return;
        }
        // A MaskKind other than 0 splits the height into a picture half and a mask half, so an odd
        // height leaves them unequal.
        if (m.MaskKind != 0 && area.height() % 2 != 0)
            Add(false, m.SectionName, m.KeyName,
                QStringLiteral("its height %1 is odd, but it holds a picture above its mask")
                    .arg(area.height()));
        States(m, sections);
    }

    // A section whose STATES is written shows one frame of its border per
    // state; a border of one frame looks the same in every state.
    void States(const TsMaskData& m, const TsGeneralDataArray& sections) {
        // Only BORDERSMASK with more than one frame is compared, and only when STATES reads as
        // something other than the -1 default.
        if (m.KeyName.toUpper() != QStringLiteral("BORDERSMASK") || m.FrameCount <= 1 ||
            ReadInheritedInt(ini_, m.SectionName, QStringLiteral("STATES"), -1) == -1)
            return;
        const auto d = std::find_if(sections.begin(), sections.end(),
                                    [&](const auto& s) { return s.SectionName == m.SectionName; });
        // With 3 frames and STATES 4, the warning adds that the higher states show the last frame;
        // with 5 frames and STATES 4, it does not.
        if (d == sections.end() || d->StateCount <= 0 || d->StateCount == m.FrameCount)
            return;
        Add(false, m.SectionName, m.KeyName,
            QStringLiteral("has %1 frames, but the section's STATES is %2%3")
                .arg(m.FrameCount)
                .arg(d->StateCount)
                .arg(m.FrameCount < d->StateCount
                         ? QStringLiteral(": the higher states show the last frame")
                         : QString()));
    }

    TsGeneralDataArray Sections() {
        try {
            return LoadSections(ini_);
        } catch (const ESkinError& e) {
            Add(true, kGlobal, "-", QString::fromStdString(e.what()));
            return {};
        }
    }

    void Needs() {
        for (const char* name : needs_.Sections)
            if (ini_.SectionIndex(QString::fromLatin1(name)) < 0)
                Add(true, QString::fromLatin1(name), "-",
                    QStringLiteral("the program's windows are painted from this section, and the "
                                   "skin does not have it"));
        // A needed mask is told only when its section exists, so a missing section gives one error
        // rather than one per mask.
        for (const auto& [section, key] : needs_.Masks)
            if (ini_.SectionIndex(QString::fromLatin1(section)) >= 0 &&
                !ini_.Value(QString::fromLatin1(section), QString::fromLatin1(key)))
                Add(true, QString::fromLatin1(section), QString::fromLatin1(key),
                    QStringLiteral("the program's windows need this picture, and the skin does "
                                   "not give it"));
    }

    const TIniFile& ini_;
    const PictureSource& pictures_;
    const SkinNeeds& needs_;
    QHash<QString, QString> checked_; // a picture's problem, empty when none
    std::vector<SkinProblem> problems_;
};

} // namespace

QString SkinProblem::Line() const {
    return QStringLiteral("%1: [%2] %3: %4")
        .arg(Error ? QStringLiteral("error") : QStringLiteral("warning"), Section, Key, Message);
}

bool CheckedSkin::HasErrors() const {
    return std::any_of(Problems.begin(), Problems.end(), [](const auto& p) { return p.Error; });
}

CheckedSkin CheckSkin(const QByteArray& options, const PictureSource& pictures,
                      const SkinNeeds& needs, const std::optional<SkinLoadOptions>& how) {
    CheckedSkin checked;
    // An oversized text gets this single error, and nothing else is checked.
    if (options.size() > kMaxOptionsSize) {
        checked.Problems = {
            {true, kGlobal, "-",
             QStringLiteral("the options text has %1 bytes; the engine reads at most %2")
                 .arg(options.size())
                 .arg(kMaxOptionsSize)}};
        return checked;
    }
    const TIniFile ini = TIniFile::FromBytes(options);
    PictureCache cache;
    // The copy points at a cache that lives for this call, so the checks decode each picture once;
    // the load below is given the caller's source.
    PictureSource source = pictures;
    source.Cache = &cache;
    checked.Problems = Checker(ini, source, needs).Run();
    // Whatever else stops the skin from loading, as the program would say it.
    if (how && !checked.HasErrors()) {
        try {
            checked.Model = LoadSkinModel(ini, pictures, *how);
        } catch (const std::exception& e) {
            checked.Problems.push_back({true, kGlobal, "-", QString::fromStdString(e.what())});
        }
    }
    return checked;
}

TsSkinModel LoadCheckedSkin(const QString& path, const SkinNeeds& needs,
                            const SkinLoadOptions& how) {
    const SkinFiles files = ReadSkinFiles(path);
    // A skin without an options text is checked as an empty text.
    CheckedSkin checked =
        CheckSkin(files.Options.value_or(QByteArray()), files.Pictures(), needs, how);
    // how is always given here, so an empty Model means at least one error was found.
    if (checked.Model)
        return std::move(*checked.Model);
    // The first errors: enough to start on, short enough for a box.
    constexpr int kShown = 8;
    QStringList lines{QStringLiteral("The skin at \"%1\" has errors and is not used:").arg(path)};
    int errors = 0;
    // Every error is counted, but only the first eight are shown: 11 errors give 8 lines and "...
    // and 3 more".
    for (const SkinProblem& p : checked.Problems)
        if (p.Error && ++errors <= kShown)
            lines << QStringLiteral("[%1] %2: %3").arg(p.Section, p.Key, p.Message);
    if (errors > kShown)
        lines << QStringLiteral("... and %1 more (charolist-skin check lists them all)")
                     .arg(errors - kShown);
    throw ESkinError(lines.join(u'\n').toStdString());
}

QStringList NamedPictures(const TIniFile& options) {
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const QString& name) {
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    };
    // MASTERBITMAP comes first, then each picture value in text order; the empty name and repeats
    // are dropped.
    add(options.ReadString(kGlobal, kMaster, QString()).toUpper());
    options.ForEachValue([&](const QString&, const QString&, const QString& value) {
        if (IsPictureValue(value))
            add(PictureName(value));
    });
    return names;
}

} // namespace skin
