#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// The keys of one window's picture buttons. A key presses its picture from
// wherever the focus is in the window: the edit, the calendar date field or
// the grid cell being edited that has the focus gives way (a line edit keeps
// Ctrl+U, Ctrl+E and others for itself otherwise), and the key never reaches
// it. Each picture's tooltip ends with its key, as in
// "Salva la scheda corrente in archivio. (Ctrl+S)".
class WindowKeys final : public QObject {
    Q_OBJECT
public:
    explicit WindowKeys(QWidget* window);

    // `button` is pressed by `key` while it is visible and enabled.
    void add(const QKeySequence& key, QAbstractButton* button);

    const QList<QKeySequence>& keys() const { return m_keys; }
    // Whether the key of `event` is one of the window's keys.
    bool claims(const QKeyEvent& event) const;
    // The keys of the window that holds `widget`, or null.
    static WindowKeys* of(const QWidget* widget);

    // How a key is written in the tooltips and the README: "Ctrl+Shift+PgUp".
    static QString text(const QKeySequence& key);

private:
    QList<QKeySequence> m_keys;
};

// The key rules that hold in every window of the program, installed once for
// the whole application (every kind of window does it when it is created):
// - Enter presses a focused push button, as Space does;
// - a window's own keys (WindowKeys) win over the field that has the focus;
// - the control that has the focus always shows it, however it got there.
void installKeyboardRules();
