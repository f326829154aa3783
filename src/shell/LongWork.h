#pragma once

#include "storage/Job.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class QProgressBar;
class QWidget;

// A long piece of work run by a window on the GUI thread, in slices, with
// any step that cannot be sliced (Job::runAside) on a thread of its own. While
// it runs the window shows the busy pointer, its wait label if it has one, and
// a progress bar along its bottom edge (going to and fro through a step of
// unknown length), and goes on handling its events:
// repaints and timers are served, input is held back. Esc and the window's
// close button stop the work instead; the window itself stays open. Whatever
// the work builds it keeps aside until it is done, so that a stopped run
// leaves the window as it was.
//
// Work started while another runs (from a timer, say) runs straight through,
// without handling events of its own.
class LongWork final : public QObject {
    Q_OBJECT
public:
    explicit LongWork(QWidget* window, QWidget* waitLabel = nullptr);
    ~LongWork() override;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Runs `work` with a job that reports here. True when the work ran to its
    // end, false when it was stopped; any other exception passes through.
    bool run(const std::function<void(Job&)>& work);
    // Stops the work at its next step.
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

    // Whether some window's work is running now.
    static bool busy();

    static inline const QString kProgressName = QStringLiteral("prgLavoro");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool report(std::int64_t done, std::int64_t total);
    void showFeedback();
    void hideFeedback();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_waitLabel;
    QPointer<QProgressBar> m_bar;
    QElapsedTimer m_sinceEvents;
    bool m_cancelled = false;
    bool m_served = false; // events handled at least once
    bool m_labelWasVisible = false;
    bool m_shown = false;
};

// Runs `work` for `window` as above.
inline bool runLongWork(QWidget* window, const std::function<void(Job&)>& work, QWidget* waitLabel = nullptr)
{
    LongWork longWork(window, waitLabel);
    return longWork.run(work);
}
