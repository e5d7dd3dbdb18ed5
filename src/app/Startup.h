// Program entry: the version switch, the application's settings and the run
// of the event loop.
#pragma once

#include "platform/FirstPaint.h"

#include <QStringList>

class QApplication;

namespace app {

class WindowSet;

// The skin engine's version, shown for the "/acver" switch.
inline const QString kEngineVersionText = QStringLiteral("Skin engine v7.08");

// Whether any argument, in lower case, is "/acver".
bool AsksForEngineVersion(const QStringList& arguments);

// Shows the engine's version when the arguments ask for it. Runs before any
// window of the program exists.
void ShowStartupMessages(const QStringList& arguments);

// Settings every run shares: the empty application title, the embedded
// fonts, and that closing the main window ends the program.
void PrepareApplication(QApplication& app);

// Shows the main window of `windows`, the program's icon in its title from
// the first frame, and makes the companion windows once that frame is
// painted, since nobody sees them before. With
// CHAROLIST_QUIT_AFTER_FIRST_PAINT set, the program ends after that frame
// instead (the start-up benchmark).
class MainWindowShown {
public:
    MainWindowShown(QApplication& app, WindowSet& windows);

private:
    platform::AfterFirstPaint finish_;
    platform::QuitAfterFirstPaint quit_;
};

int RunProgram(int argc, char** argv);

} // namespace app
