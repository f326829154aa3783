/*
 * Implements the three kinds of window the screens derive from. FullScreen is a top-level window
 * that centres a fixed-size container in a stretching grid over a vertical gradient, and it moves
 * between screens by presenting the target before hiding itself. LoginWindow is a fixed-size
 * top-level window centred on each show the program asks for. Dialog is a modal fixed-size QDialog
 * with a hidden label whose trimmed text is its tag. Each constructor installs the
 * application-wide keyboard rules, and the two top-level kinds register an accessibility factory.
 * Program-initiated shows call formShow, and closes call formClose, which FullScreen first gates
 * with mayClose.
 */
#include "WindowKinds.h"

#include "WindowKeys.h"

#include "storage/FieldCodec.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

namespace {

// With CustomizeWindowHint and only the title hint, the window gets a title bar but no close,
// minimise or maximise buttons. The MSWindows hint keeps it from being resized on Windows.
constexpr Qt::WindowFlags kFixedWindow =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// Full screens and the login pair are plain top-level widgets; assistive
// technology should still see them as application windows, as it sees dialogs.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    // Qt asks the factory once for each class in the object's meta-object chain, so screens
    // derived from these two reach this branch.
    if ((className == QLatin1String("FullScreen") || className == QLatin1String("LoginWindow")) &&
        object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    // Returning null lets Qt use its usual interface for every other widget.
    return nullptr;
}

void registerWindowAccessibility()
{
    // The static initialiser runs once, so only the first window constructed installs the factory.
    static const bool registered = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(registered);
}

void centreOnScreen(QWidget* w)
{
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = w->frameGeometry().size();
    // On a 1920 by 1040 area at the origin, the centre is (959, 519), so a 388 by 405 window moves
    // to (765, 317).
    w->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace

FullScreen::FullScreen(AppContext& ctx, const QString& objectName, const QString& caption)
    : QWidget(nullptr, Qt::Window), m_ctx(ctx)
{
    registerWindowAccessibility();
    installKeyboardRules();
    setObjectName(objectName);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setMouseTracking(true);
    // The window never shrinks below the container, so the container is never clipped.
    setMinimumSize(kContainerWidth, kContainerHeight);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("panContainer"));
    m_container->setFixedSize(kContainerWidth, kContainerHeight);
    m_container->setMouseTracking(true);
    // The container sits in the middle cell. Rows 0 and 2 and columns 0 and 2 stretch equally,
    // which keeps it centred as the window grows.
    grid->addWidget(m_container, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

void FullScreen::present()
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) setGeometry(s->availableGeometry());
    showMaximized();
    activateWindow();
}

void FullScreen::switchTo(FullScreen* target)
{
    // The target is shown before this screen hides. Because the screen hides rather than closes,
    // closeEvent does not run, and neither do mayClose and formClose.
    target->present();
    hide();
}

void FullScreen::returnToLauncher()
{
    // If no launcher is set, this screen just hides.
    if (m_ctx.launcher) m_ctx.launcher->present();
    hide();
}

void FullScreen::setBackground(QColor top, QColor bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}

void FullScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_top);
    g.setColorAt(1, m_bottom);
    p.fillRect(rect(), g);
}

void FullScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows the program asks for call formShow.
    if (!event->spontaneous()) formShow();
}

void FullScreen::closeEvent(QCloseEvent* event)
{
    // A screen may refuse the close. The event is then ignored and formClose does not run.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    formClose();
    event->accept();
}

LoginWindow::LoginWindow(AppContext& ctx, const QString& objectName, const QString& caption, QSize clientSize)
    : QWidget(nullptr, Qt::Window | kFixedWindow), m_ctx(ctx)
{
    registerWindowAccessibility();
    installKeyboardRules();
    setObjectName(objectName);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setFixedSize(clientSize);
}

void LoginWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    centreOnScreen(this);
    formShow();
}

void LoginWindow::closeEvent(QCloseEvent* event)
{
    // A login window cannot refuse a close, so formClose always runs.
    formClose();
    event->accept();
}

Dialog::Dialog(AppContext& ctx, QWidget* owner, const QString& objectName, const QString& caption,
               QSize clientSize)
    : QDialog(owner, Qt::Dialog | kFixedWindow), m_ctx(ctx)
{
    installKeyboardRules();
    setObjectName(objectName);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setFixedSize(clientSize);
    setModal(true);
    // The label is never shown. Its trimmed text is what tag() returns, and it starts as the
    // label's own name.
    m_lblMemory = new QLabel(QStringLiteral("lblMemory"), this);
    m_lblMemory->setObjectName(QStringLiteral("lblMemory"));
    m_lblMemory->hide();
}

// Brings the owner's top-level window forward, but only while it is visible, so a hidden screen is
// not brought back.
void reactivateOwner(QWidget* owner)
{
    if (!owner) return;
    QWidget* window = owner->window();
    if (!window->isVisible()) return;
    window->raise();
    window->activateWindow();
}

QString Dialog::tag() const
{
    return field::trimmed(m_lblMemory->text());
}

void Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // As in the other kinds, only shows the program asks for call formShow.
    if (!event->spontaneous()) formShow();
}
