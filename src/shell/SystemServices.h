#pragma once

#include "Services.h"

#include <memory>

// The real platform behind the services: message boxes, file dialog, printer,
// modal execution and the desktop's open service.
class SystemServices final {
public:
    explicit SystemServices(const QString& programFolder);
    explicit SystemServices(FixedProgramFolder folder);
    ~SystemServices();

    // Fills every service of `ctx` except the screens and endProgram.
    void bind(AppContext& ctx);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Qt shows '\r' in a message box as nothing at all; both orders of line
// feed and carriage return become one line break on screen.
QString displayText(const QString& text);
