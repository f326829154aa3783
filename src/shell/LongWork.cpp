/*
 * Runs one window's long work on the GUI thread while the window stays painted but takes no input.
 * run() records itself in a file-wide pointer, installs itself as an application-wide event filter
 * and shows the busy cursor, wait label and progress bar; a scope guard undoes all three however
 * the work ends. The work calls report() through its Job. At most about every kSliceMs, report()
 * moves the bar and runs the event loop; meanwhile eventFilter swallows input and turns Esc or a
 * window close into cancel(). After that, report returns false, and a JobCancelled escaping the
 * work makes run return false.
 */
#include "LongWork.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QWidget>

namespace {

// The single LongWork whose run is in progress, shared by every instance. busy() reads it, and
// run() uses it to send nested work straight through.
LongWork* g_running = nullptr;

// How long the window may go without handling its events.
constexpr qint64 kSliceMs = 40;

// Accepts a Shortcut event bound to Esc as well as a plain key press, so Esc cancels even when a
// widget has Esc as a shortcut.
bool isEscape(const QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (event->type() == QEvent::Shortcut)
        return static_cast<const QShortcutEvent*>(event)->key() == QKeySequence(Qt::Key_Escape);
    return false;
}

// The events held back while work runs. Everything else, such as paint, timer and resize events,
// reaches its receiver.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

LongWork::LongWork(QWidget* window, QWidget* waitLabel) : m_window(window), m_waitLabel(waitLabel) {}

LongWork::~LongWork()
{
    hideFeedback();
}

bool LongWork::busy()
{
    return g_running != nullptr;
}

bool LongWork::run(const std::function<void(Job&)>& work)
{
    if (g_running) {
        // Nested: straight through, the outer run handles the events.
        Job job;
        work(job);
        return true;
    }
    // Reset on each run, so a cancel left from an earlier run does not stop this one and the first
    // report always handles events.
    m_cancelled = false;
    m_served = false;
    g_running = this;
    qApp->installEventFilter(this);
    showFeedback();
    // Created after the filter and feedback are in place, so its destructor undoes them on every
    // exit: normal return, JobCancelled, or any other exception passing out.
    struct Restore {
        LongWork* self;
        ~Restore()
        {
            qApp->removeEventFilter(self);
            self->hideFeedback();
            g_running = nullptr;
        }
    } restore{this};
    try {
        Job job([this](std::int64_t done, std::int64_t total) { return report(done, total); });
        work(job);
    } catch (const JobCancelled&) {
        return false;
    }
    return true;
}

void LongWork::showFeedback()
{
    // Each call pushes one override cursor, matched by the single restore in hideFeedback; m_shown
    // keeps that pair balanced.
    m_shown = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (m_waitLabel) {
        // Remembered so that hideFeedback hides only a label it made visible itself.
        m_labelWasVisible = m_waitLabel->isVisible();
        m_waitLabel->show();
    }
    if (!m_window) return;
    m_bar = new QProgressBar(m_window);
    m_bar->setObjectName(kProgressName);
    m_bar->setAccessibleName(QStringLiteral("Avanzamento del lavoro in corso"));
    const QString hint = QStringLiteral("Premere Esc per interrompere");
    m_bar->setAccessibleDescription(hint);
    m_bar->setToolTip(hint);
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_bar->setFormat(QStringLiteral("%p% - Esc per interrompere"));
    m_bar->setAlignment(Qt::AlignCenter);
    // The bar is at most 480 pixels wide, with 8 pixels clear on each side, and sits 26 pixels
    // above the bottom edge. In a 400-pixel-wide window it is 384 wide at x = 8.
    const int width = std::min(480, m_window->width() - 16);
    m_bar->setGeometry((m_window->width() - width) / 2, m_window->height() - 26, width, 20);
    m_bar->show();
    m_bar->raise();
}

void LongWork::hideFeedback()
{
    if (!m_shown) return;
    m_shown = false;
    if (m_bar) delete m_bar.data();
    if (m_waitLabel && !m_labelWasVisible) m_waitLabel->hide();
    QGuiApplication::restoreOverrideCursor();
}

bool LongWork::report(std::int64_t done, std::int64_t total)
{
    // Once events have been handled, calls within 40 ms of the last pass only return the cancel
    // state, so frequent progress calls cost little.
    if (m_served && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kSliceMs) return !m_cancelled;
    if (m_bar && total > 0) {
        m_bar->setRange(0, 1000);
        // Scales to 0..1000 and clamps done to total: 250 of 1000 gives 250, shown as 25%; 1200 of
        // 1000 gives 1000. Setting the range again leaves the to-and-fro state of a step of
        // unknown length.
        m_bar->setValue(static_cast<int>(std::min<std::int64_t>(done, total) * 1000 / total));
    } else if (m_bar && done == 0) {
        // A stretch of unknown length: the bar says the work goes on.
        m_bar->setRange(0, 0);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_served = true;
    m_sinceEvents.start();
    return !m_cancelled;
}

bool LongWork::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        // The close button of the working window stops the work; no window closes meanwhile.
        if (m_window && watched == m_window) cancel();
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            event->ignore();
            return true;
        }
        return false;
    }
    // Swallows input to any widget in the application, not only to this window; Esc still triggers
    // a cancel before it is dropped.
    if (!isInput(event->type())) return false;
    if (isEscape(event)) cancel();
    return true;
}
