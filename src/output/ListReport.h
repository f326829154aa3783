#pragma once

#include <QString>
#include <QStringList>

struct AppContext;
class QWidget;

// Prints the lines of a list screen, in list order, under `title`: A4
// landscape, title bar on the first page, the lines running over as many
// pages as they need, the footer with the date after the last line.
void printListReport(AppContext& ctx, QWidget* owner, const QString& title, const QStringList& lines);
