#include "WindowKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace {

// A tooltip that ends with the key of its button, whoever sets the tooltip and
// whenever: the screens' hints are written after the keys are added.
class KeyTooltip final : public QObject {
public:
    KeyTooltip(QAbstractButton* button, QString key) : QObject(button), m_key(std::move(key))
    {
        button->installEventFilter(this);
        mark(button);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTipChange) mark(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void mark(QWidget* button) const
    {
        const QString suffix = QStringLiteral(" (") + m_key + QLatin1Char(')');
        QString tip = button->toolTip();
        if (tip.endsWith(suffix)) return;
        if (tip.isEmpty()) tip = button->accessibleName();
        button->setToolTip(tip + suffix);
    }

    QString m_key;
};

class KeyboardRules final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Left unaccepted, the override lets the window's shortcut run
            // instead of the field's own use of the key.
            auto* widget = qobject_cast<QWidget*>(watched);
            const WindowKeys* keys = widget ? WindowKeys::of(widget) : nullptr;
            return keys && keys->claims(*static_cast<QKeyEvent*>(event));
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* button = qobject_cast<QPushButton*>(watched);
            if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button->hasFocus() &&
                button->isEnabled()) {
                if (!key->isAutoRepeat()) button->click();
                return true;
            }
            break;
        }
        case QEvent::FocusIn: {
            // The styles draw the focus frame only after a key moved the
            // focus; a field focused by a message or by a window opening
            // must show it all the same.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && !widget->window()->testAttribute(Qt::WA_KeyboardFocusChange))
                widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            break;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

WindowKeys::WindowKeys(QWidget* window) : QObject(window)
{
    setObjectName(QStringLiteral("windowKeys"));
    installKeyboardRules();
}

void WindowKeys::add(const QKeySequence& key, QAbstractButton* button)
{
    if (!button) return;
    m_keys.append(key);
    auto* shortcut = new QShortcut(key, static_cast<QWidget*>(parent()));
    connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled()) button->click();
    });
    new KeyTooltip(button, text(key));
}

bool WindowKeys::claims(const QKeyEvent& event) const
{
    const QKeySequence pressed(
        QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    return m_keys.contains(pressed);
}

WindowKeys* WindowKeys::of(const QWidget* widget)
{
    return widget->window()->findChild<WindowKeys*>(QStringLiteral("windowKeys"), Qt::FindDirectChildrenOnly);
}

QString WindowKeys::text(const QKeySequence& key)
{
    return key.toString(QKeySequence::PortableText);
}

void installKeyboardRules()
{
    static QPointer<KeyboardRules> rules;
    if (rules || !qApp) return;
    rules = new KeyboardRules;
    rules->setParent(qApp);
    qApp->installEventFilter(rules);
}
