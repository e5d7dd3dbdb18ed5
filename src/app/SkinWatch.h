// Live preview for skin authors: watches the skin package or folder the
// program was started with and, once a change has settled, loads it again
// and applies it as a new skin. The reading (the log, the opened runes) is
// untouched. A skin that fails to load, or that the skin check finds an
// error in, leaves the one in force; the reason goes to standard error,
// never to a message box, and no box opens during a reload.
#pragma once

#include "skin/data/TsSkinManager.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>

namespace app {

class SkinWatch : public QObject {
    Q_OBJECT
public:
    // How long the files must stay unchanged before the skin is loaded: an
    // editor's save and a packing tool write in several steps.
    static constexpr int kSettleMs = 250;

    SkinWatch(skin::TsSkinManager& manager, const QString& path);

    // Where a failed load and a notice are told; standard error unless set.
    std::function<void(const QString&)> OnError;

    // The paths being watched, sorted.
    QStringList Watched() const;

private:
    void Watch();
    void Changed();
    void Apply();
    void Tell(const QString& message);

    skin::TsSkinManager& manager_;
    QString path_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    bool applying_ = false;
    QSet<QString> noticesTold_;
};

// The paths to watch for the skin at `path`: a skin folder and the files its
// options text names (the options text itself among them) that are there;
// a package file and the folder it lies in, where a package written anew by
// renaming shows. Found in time linear in the folder's size.
QStringList SkinFilesToWatch(const QString& path);

} // namespace app
