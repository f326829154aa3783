#pragma once

#include "Services.h"

#include <QDialog>
#include <QLabel>
#include <QWidget>

// The three kinds of window of the program.

// A full screen: opens maximised, with its content in a 995 x 692 panel
// centred in the window. Shown and hidden as the user moves between screens;
// closing it from the title bar runs the same close handling as its own exit
// button.
class FullScreen : public QWidget {
    Q_OBJECT
public:
    FullScreen(AppContext& ctx, const QString& objectName, const QString& caption);

    QWidget* container() const { return m_container; }
    AppContext& context() const { return m_ctx; }

    // Shows the screen maximised, filling the screen's available area even
    // where no window manager maximises it.
    void present();

    // Shows `target` maximised, then hides this screen.
    void switchTo(FullScreen* target);
    // Shows the launcher; the screen itself is being closed or hidden.
    void returnToLauncher();

    static constexpr int kContainerWidth = 995;
    static constexpr int kContainerHeight = 692;

protected:
    // FormShow: runs each time the screen becomes visible.
    virtual void formShow() {}
    // FormClose: runs when the screen is closed by its exit button or the title bar.
    virtual void formClose() {}
    // Asked before closing; false keeps the screen open and formClose unrun.
    virtual bool mayClose() { return true; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Background of the window around the panel: a vertical gradient.
    void setBackground(QColor top, QColor bottom);

private:
    AppContext& m_ctx;
    QWidget* m_container;
    QColor m_top = QColor(0xFF427AA8u);
    QColor m_bottom = Qt::white;
};

// The login pair: fixed size, centred on the screen, no title-bar buttons;
// shown and hidden like full screens.
class LoginWindow : public QWidget {
    Q_OBJECT
public:
    LoginWindow(AppContext& ctx, const QString& objectName, const QString& caption, QSize clientSize);
    AppContext& context() const { return m_ctx; }

protected:
    virtual void formShow() {}
    virtual void formClose() {}
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& m_ctx;
};

// A dialog: fixed size, no title-bar buttons, created for each use, shown
// modally and destroyed after it closes. A caller tag may be written into its
// hidden `lblMemory` before it is shown.
class Dialog : public QDialog {
    Q_OBJECT
public:
    Dialog(AppContext& ctx, QWidget* owner, const QString& objectName, const QString& caption,
           QSize clientSize);

    AppContext& context() const { return m_ctx; }
    QLabel* lblMemory() const { return m_lblMemory; }
    void setTag(const QString& tag) { m_lblMemory->setText(tag); }
    // The caller tag, trimmed.
    QString tag() const;

protected:
    virtual void formShow() {}
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    QLabel* m_lblMemory;
};

// Activates the window of `owner` again after a dialog it opened has closed,
// so that its keys work at once: some window managers leave no window active.
void reactivateOwner(QWidget* owner);

// Creates a dialog of class T owned by `owner`, writes the caller tag, lets
// `prepare` fill it, runs it modally and destroys it. Returns its result.
template <class T, class Prepare>
int openDialog(AppContext& ctx, QWidget* owner, const QString& tag, Prepare&& prepare)
{
    T dialog(ctx, owner);
    if (!tag.isNull()) dialog.setTag(tag);
    prepare(dialog);
    return ctx.dialogs->run(dialog);
}

template <class T> int openDialog(AppContext& ctx, QWidget* owner, const QString& tag = QString())
{
    return openDialog<T>(ctx, owner, tag, [](T&) {});
}
