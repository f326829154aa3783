#pragma once

#include <QApplication>

#include <functional>

// The application object. An exception that escapes an event handler is shown
// through the error report and the program goes on.
class FascivoApplication final : public QApplication {
    Q_OBJECT
public:
    FascivoApplication(int& argc, char** argv);

    void setErrorReport(std::function<void(const QString&)> report) { m_report = std::move(report); }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void(const QString&)> m_report;
    bool m_reporting = false;
};

// The program's own icon, compiled in with the artwork.
inline constexpr char kApplicationIcon[] = ":/app/fascivo.svg";

// Selects software rendering, the program's icon, the Italian translations of
// the toolkit's own buttons and the fonts that stand for the ones the screens
// name. Call setUpBeforeApplication() before the application object exists.
void setUpBeforeApplication();
void setUpToolkit(QApplication& app);
