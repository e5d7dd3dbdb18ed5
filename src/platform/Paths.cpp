#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>

namespace platform {

QString UserDataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/charolist");
}

QString MapPath(const QString& stored) {
    QString path = stored;
    path.replace(u'\\', u'/');
    if (path.size() >= 2 && path[1] == u':' && path[0].toLower() == u'c') {
        QString rest = path.mid(2);
        while (rest.startsWith(u'/'))
            rest.remove(0, 1);
        path = UserDataFolder() + (rest.isEmpty() ? QString() : u'/' + rest);
    }
    return path;
}

QString FindInFolder(const QString& folder, const QString& name) {
    return FolderLookup().Find(folder, name);
}

QString MapPathIgnoringCase(const QString& stored) {
    return FolderLookup().MapPathIgnoringCase(stored);
}

namespace {

// A folder's names folded to one case, each with the first entry (by name)
// that folds to it. Read straight from the directory, unsorted and without
// looking at each entry.
QHash<QString, QString> ListFolder(const QString& folder) {
    QHash<QString, QString> names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const QString name = QFile::decodeName(entry->d_name);
            QString& first = names[name.toCaseFolded()];
            if (first.isEmpty() || name < first)
                first = name;
        }
        ::closedir(dir);
    }
    return names;
}

// The last folders listed, kept while the folder is the same and unchanged
// (its inode and the time of its last change of entries), so that the loads
// of one skin, its check and its watch list a large folder once between its
// changes. A listing read less than two seconds after the folder's last
// change is not kept: a file system with a coarse clock could give a second
// change the same time. Any thread may ask.
std::shared_ptr<const QHash<QString, QString>> CachedListing(const QString& folder) {
    struct Kept {
        QString Folder;
        dev_t Device = 0;
        ino_t Inode = 0;
        timespec Changed{};
        std::shared_ptr<const QHash<QString, QString>> Names;
    };
    static constexpr size_t kKept = 4;
    static std::mutex mutex;
    static std::deque<Kept> kept;
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return std::make_shared<const QHash<QString, QString>>();
    {
        const std::lock_guard lock(mutex);
        for (const Kept& k : kept)
            if (k.Folder == folder && k.Device == st.st_dev && k.Inode == st.st_ino &&
                k.Changed.tv_sec == st.st_mtim.tv_sec && k.Changed.tv_nsec == st.st_mtim.tv_nsec)
                return k.Names;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto names = std::make_shared<const QHash<QString, QString>>(ListFolder(folder));
    if (now.tv_sec - st.st_mtim.tv_sec < 2)
        return names;
    const std::lock_guard lock(mutex);
    std::erase_if(kept, [&](const Kept& k) { return k.Folder == folder; });
    kept.push_front({folder, st.st_dev, st.st_ino, st.st_mtim, names});
    if (kept.size() > kKept)
        kept.pop_back();
    return names;
}

} // namespace

QString FolderLookup::Find(const QString& folder, const QString& name) {
    const QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    auto listing = listings_.find(folder);
    if (listing == listings_.end())
        listing = listings_.insert(folder, CachedListing(folder));
    const auto entry = (*listing)->constFind(name.toCaseFolded());
    return entry == (*listing)->cend() ? exact : folder + u'/' + *entry;
}

QString FolderLookup::MapPathIgnoringCase(const QString& stored) {
    const QString mapped = MapPath(stored);
    const QString root = UserDataFolder();
    if (!mapped.startsWith(root + u'/'))
        return mapped;
    QString path = root;
    for (const QString& name : mapped.mid(root.size() + 1).split(u'/', Qt::SkipEmptyParts))
        path = Find(path, name);
    return path;
}

bool FileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& path) {
    return QFileInfo(path).isDir();
}

QString ExecutableFolder() {
    return QCoreApplication::applicationDirPath();
}

} // namespace platform
