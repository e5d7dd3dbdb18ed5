// The skin tool's check: every problem of a skin that its author should
// fix, one a line with its section and key, and a summary.
#pragma once

#include <QByteArray>
#include <QString>

// "check SKIN": prints the problems and a summary; exit status 1 with an
// error, 0 with warnings alone. `internal` is the program's own package.
int CheckCommand(const QString& skin, const QByteArray& internal);
