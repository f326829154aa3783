/*
 * Applies one screen's convention table to its widgets. install() resolves each name in the table
 * to a widget, records it in a per-purpose hash keyed by that widget, and installs this object as
 * the widget's event filter. From then on eventFilter() reads those hashes to show hints on the
 * status label, clear it over plain surfaces, and show or move focus halos. It hands key presses
 * to handleKey(), which serves date fields, then Enter chains, then digit-only fields. Names the
 * screen lacks are collected for the tests rather than failing, and the object is parented to the
 * window, so it is destroyed with it.
 */
#include "ScreenConventions.h"

#include "Platform.h"
#include "Widgets.h"
#include "WindowKinds.h"
#include "storage/FieldCodec.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

// Given to each highlighted edit when the table asks for a tint: one background and border
// normally, and another background while the edit has focus.
const QString kTintStyle =
    QStringLiteral("QLineEdit { background-color: #F0F8FF; border: 1px solid #87CEEB; }"
                   "QLineEdit:focus { background-color: #FFFF00; border: 1px solid #87CEEB; }");

// A press of a modifier by itself, which a date field lets through instead of opening the
// calendar.
bool isModifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

} // namespace

// The table is held by reference, so it must outlive this object. The idle text is shown at once,
// before install(), and only when there is both a label and some text.
ScreenConventions::ScreenConventions(QWidget* window, const conventions::ScreenTable& table, QLabel* panInfo)
    : QObject(window), m_window(window), m_table(table), m_panInfo(panInfo)
{
    if (m_panInfo && !table.idleText.isEmpty()) {
        m_panInfo->setText(table.idleText);
        m_panInfo->adjustSize();
    }
}

// The window answers to its own name; otherwise the first descendant with that object name is
// returned, at any depth.
QWidget* ScreenConventions::find(const QString& name) const
{
    if (m_window->objectName() == name) return m_window;
    return m_window->findChild<QWidget*>(name);
}

void ScreenConventions::setStatus(const QString& text)
{
    // Every hint and every blanking goes through here; adjustSize() fits the label to the new
    // text, so a short or empty text shrinks it.
    if (!m_panInfo) return;
    m_panInfo->setText(text);
    m_panInfo->adjustSize();
}

void ScreenConventions::install()
{
    for (QLineEdit* edit : m_window->findChildren<QLineEdit*>())
        keepOnOneLine(edit);

    // Resolves a name and records it in m_missing only once when it is absent, so a name used by
    // several entries is listed a single time.
    auto lookup = [this](const QString& name) {
        QWidget* w = find(name);
        if (!w && !m_missing.contains(name)) m_missing.append(name);
        return w;
    };

    if (!m_panInfo) {
        // Without a status line the hints and surfaces do nothing, but their
        // names must still be the screen's.
        for (const auto& [name, hint] : m_table.hints)
            lookup(name);
        for (const QString& name : m_table.blanking)
            lookup(name);
    } else {
        for (const auto& [name, hint] : m_table.hints) {
            if (QWidget* w = lookup(name)) {
                m_hints.insert(w, hint);
                w->setMouseTracking(true);
                w->setToolTip(hint);
                w->setAccessibleDescription(hint);
                w->installEventFilter(this);
            }
        }
        // The window is always a blanking surface, so bare window area clears the status line even
        // when the table names no surfaces.
        QList<QWidget*> surfaces{m_window};
        for (const QString& name : m_table.blanking) {
            if (QWidget* w = lookup(name)) {
                surfaces.append(w);
                // The pointer over a grid or list moves on its viewport and
                // its headers, which lie over it.
                if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                    surfaces.append(area->viewport());
                    for (QHeaderView* header : area->findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly))
                        surfaces << header << header->viewport();
                }
            }
        }
        // Mouse tracking makes moves arrive with no button held, which both the hints and the
        // blanking depend on.
        for (QWidget* w : surfaces) {
            m_blanking.insert(w, true);
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    }

    for (const QString& name : m_table.highlighted) {
        QWidget* w = lookup(name);
        if (!w) continue;
        if (m_table.highlight == conventions::Highlight::Halo)
            installHalo(w);
        else if (m_table.highlight == conventions::Highlight::Tint)
            w->setStyleSheet(kTintStyle);
    }

    // Consecutive names are linked: a chain {a, b, c} sends Enter from a to b and from b to c,
    // while c gets no target. A widget named in two chains keeps the later target, because insert
    // replaces the earlier one.
    for (const QStringList& chain : m_table.enterChains) {
        for (int i = 0; i + 1 < chain.size(); ++i) {
            QWidget* from = lookup(chain[i]);
            QWidget* to = lookup(chain[i + 1]);
            if (from && to) {
                m_enterTargets.insert(from, to);
                from->installEventFilter(this);
            }
        }
    }

    for (const conventions::CalendarField& f : m_table.calendarFields) {
        // A name that exists but is not a line edit is skipped without being recorded as missing.
        // Read-only keeps typing out, so the text only comes from the calendar or is cleared.
        if (auto* edit = qobject_cast<QLineEdit*>(lookup(f.control))) {
            edit->setReadOnly(true);
            edit->setAlignment(Qt::AlignCenter);
            m_calendarTags.insert(edit, f.tag);
            edit->installEventFilter(this);
        }
    }

    for (const QString& name : m_table.digitOnly) {
        if (auto* edit = qobject_cast<QLineEdit*>(lookup(name))) {
            // Proof against paste and drop as well as typing.
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
            m_digitOnly.insert(edit, true);
            edit->installEventFilter(this);
        }
    }

    applyHandCursor(m_window);
}

void ScreenConventions::installHalo(QWidget* edit)
{
    // The halo's name is "eff" followed by the edit's name minus its first three characters: an
    // edit named txtNome looks for effNome. A halo already on the window is reused; otherwise a
    // new one is made as a sibling of the edit.
    const QString haloName = QStringLiteral("eff") + edit->objectName().mid(3);
    QWidget* halo = m_window->findChild<QWidget*>(haloName);
    if (!halo) halo = new FocusHalo(haloName, edit->parentWidget());
    // Four pixels larger on every side: an edit at (10, 20) sized 100×24 gives a halo at (6, 16)
    // sized 108×32, stacked under the edit so the edit stays on top.
    halo->setGeometry(edit->geometry().adjusted(-4, -4, 4, 4));
    halo->stackUnder(edit);
    halo->setVisible(edit->hasFocus());
    m_halos.insert(edit, halo);
    edit->installEventFilter(this);
}

bool ScreenConventions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        // A hint wins over blanking when the same widget is both hinted and a surface.
        if (auto it = m_hints.constFind(watched); it != m_hints.constEnd()) {
            setStatus(*it);
        } else if (m_blanking.contains(watched)) {
            auto* w = static_cast<QWidget*>(watched);
            const auto* me = static_cast<QMouseEvent*>(event);
            // Only when the pointer is on the surface itself, not on a control
            // above it whose move reached the surface by propagation.
            if (!w->childAt(me->position().toPoint())) setStatus(QString());
        }
        break;
    }
    case QEvent::FocusIn:
        if (QWidget* halo = m_halos.value(watched)) halo->show();
        break;
    case QEvent::FocusOut:
        if (QWidget* halo = m_halos.value(watched)) halo->hide();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The halo follows the edit's geometry so that it stays around the edit when the layout
        // moves or resizes it.
        if (QWidget* halo = m_halos.value(watched))
            halo->setGeometry(static_cast<QWidget*>(watched)->geometry().adjusted(-4, -4, 4, 4));
        break;
    case QEvent::KeyPress:
        // Only key presses can be consumed here; every other event goes on to the watched widget.
        return handleKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ScreenConventions::handleKey(QWidget* widget, QKeyEvent* event)
{
    const int code = vk::fromQtKey(event->key());

    // Date fields are checked first and return in every case, so a date field that is also in an
    // Enter chain or the digit-only list never reaches those rules.
    if (auto it = m_calendarTags.constFind(widget); it != m_calendarTags.constEnd()) {
        auto* edit = static_cast<QLineEdit*>(widget);
        if (code == vk::Backspace || code == vk::Delete) {
            edit->clear();
            return true;
        }
        // Tab, Backtab and a modifier alone still move the focus, so that a
        // keyboard user is never held in a date field; Escape closes the
        // window around it as from any other field.
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
            event->key() == Qt::Key_Escape || isModifierOnly(event->key()))
            return false;
        // The field writes what the calendar hands back; a calendar closed
        // without a date leaves the field as it was.
        if (m_openCalendar) {
            if (const std::optional<QDate> date = m_openCalendar(*it))
                edit->setText(formats::dateText(*date));
        }
        // Any other key, Enter or a letter alike, is consumed whether or not a date was chosen.
        return true;
    }

    // Enter moves the focus only from a widget that has a target. At the end of a chain it falls
    // through and, in a digit-only field, is then discarded.
    if (code == vk::Enter) {
        if (QWidget* target = m_enterTargets.value(widget)) {
            target->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }

    // Editing and focus keys pass, as does a key whose text is a single digit; a letter, Home or
    // Ctrl+V is swallowed here.
    if (m_digitOnly.contains(widget)) {
        if (code == vk::Backspace || code == vk::Delete || code == vk::Left || code == vk::Right)
            return false;
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
        const QString typed = event->text();
        if (typed.size() == 1 && typed[0] >= u'0' && typed[0] <= u'9') return false;
        return true; // discarded: neither the character nor the key reaches the field
    }
    return false;
}

void applyHandCursor(QWidget* root)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Check boxes and radio buttons are buttons too, so they get the hand cursor along with
        // push buttons; only widgets that exist at the call are affected.
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<LinkLabel*>(w))
            w->setCursor(Qt::PointingHandCursor);
    }
}

QStringList unnamedControls(QWidget* root)
{
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool isControl = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w);
        // Children whose names start with qt_ belong to Qt's own widgets and are skipped.
        if (!isControl || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        QString name = w->accessibleName();
        // A line edit has no text fallback, so it counts as named only through its accessible
        // name; a button may also be named by its caption.
        if (name.isEmpty()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) name = b->text();
        }
        // A caption made only of spaces counts as blank; the object name is reported, and it is
        // empty for a control that has none.
        if (field::trimmed(name).isEmpty()) out.append(w->objectName());
    }
    return out;
}
