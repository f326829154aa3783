#pragma once

#include <QString>

class QWidget;
struct AppContext;

// Hands a file to the desktop (through TMisc) and, when no program opens it,
// says so, naming the file and its folder, so that the user can find it.
void openFile(AppContext& ctx, QWidget* parent, const QString& path);

// The message for a file that no program opened.
QString cannotOpenText(const QString& path);
