#include "app/SkinWatch.h"

#include "app/SkinNeeds.h"
#include "platform/Paths.h"
#include "skin/data/SkinCheck.h"
#include "skin/data/SkinPackage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace app {

QStringList SkinFilesToWatch(const QString& path) {
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (!info.isDir())
        return info.exists() ? QStringList{info.absolutePath(), info.absoluteFilePath()}
                             : QStringList{info.absolutePath()};
    const QString folder = info.absoluteFilePath();
    QStringList paths{folder};
    // Names in the folder ignore letter case; the folder is listed at most
    // once, whatever its size.
    platform::FolderLookup lookup;
    const QString options = lookup.Find(folder, QStringLiteral("Options.dat"));
    if (!QFileInfo(options).isFile())
        return paths;
    paths << options;
    QStringList names;
    try {
        names = skin::NamedPictures(skin::TIniFile::FromBytes(skin::ReadSkinFile(options)));
    } catch (const skin::ESkinError&) {
        return paths; // the load says what is wrong
    }
    for (const QString& name : names) {
        // A picture named with a drive or a folder of its own lies outside
        // the skin folder: the skin's own files are what its author edits.
        if (name.contains(u':') || name.contains(u'/') || name.contains(u'\\'))
            continue;
        const QString file = lookup.Find(folder, name);
        if (QFileInfo(file).isFile() && !paths.contains(file))
            paths << file;
    }
    return paths;
}

SkinWatch::SkinWatch(skin::TsSkinManager& manager, const QString& path)
    : manager_(manager), path_(path) {
    OnError = [](const QString& message) {
        std::fprintf(stderr, "charolist: %s\n", message.toLocal8Bit().constData());
    };
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &SkinWatch::Apply);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SkinWatch::Changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SkinWatch::Changed);
    Watch();
}

QStringList SkinWatch::Watched() const {
    QStringList paths = watcher_.files() + watcher_.directories();
    paths.sort();
    return paths;
}

// Files replaced by an editor drop out of the watch, and a changed options
// text may name other pictures, so the watch is renewed at every change.
void SkinWatch::Watch() {
    const QStringList wanted = SkinFilesToWatch(path_);
    const QSet<QString> now(wanted.begin(), wanted.end());
    // What the watcher still holds: a file that was replaced is gone from it.
    const QStringList held = watcher_.files() + watcher_.directories();
    const QSet<QString> holding(held.begin(), held.end());
    QStringList drop, add;
    for (const QString& p : holding)
        if (!now.contains(p))
            drop << p;
    for (const QString& p : wanted)
        if (!holding.contains(p))
            add << p;
    if (!drop.isEmpty())
        watcher_.removePaths(drop);
    if (!add.isEmpty())
        watcher_.addPaths(add);
}

void SkinWatch::Changed() {
    settle_.start();
}

void SkinWatch::Tell(const QString& message) {
    if (OnError)
        OnError(message);
}

void SkinWatch::Apply() {
    // Never a reload inside another: one still running is followed by the
    // next once it is done.
    if (applying_) {
        settle_.start();
        return;
    }
    applying_ = true;
    Watch();
    // What the version's box would say, told once.
    const auto notice = [this](const QString& text) {
        if (noticesTold_.contains(text))
            return;
        noticesTold_.insert(text);
        QString line = text;
        Tell(QStringLiteral("the skin at \"%1\": %2")
                 .arg(path_, line.replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
    };
    if (const auto failed = manager_.LoadQuietly(path_, kSkinNeeds, notice))
        Tell(QStringLiteral("the changed skin at \"%1\" did not load, the skin in force stays: %2")
                 .arg(path_, *failed));
    applying_ = false;
}

} // namespace app
