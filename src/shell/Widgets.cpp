/*
 * Implements the small painted widgets the screens are built from, plus helpers for fonts,
 * captions, grid looks and single-line edits. PictureButton and Picture each own a QSvgRenderer
 * parented to the widget and draw it scaled to the widget's rectangle, repainting when the picture
 * or the state changes. LinkLabel recolours itself on press and release and emits activated on a
 * left release inside its own rectangle or a partner icon's, or on Enter or Space; partner icons
 * reach it only through its event filter. keepOnOneLine rewrites edited text that contains line
 * breaks and keeps the cursor at the matching place.
 */
#include "Widgets.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTableView>

PictureButton::PictureButton(const QString& objectName, const QString& resource,
                             const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent), m_renderer(new QSvgRenderer(resource, this))
{
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(accessibleName);
    // The accessible name also becomes the button text, which paintEvent never draws.
    setText(accessibleName);
}

void PictureButton::setPicture(const QString& resource)
{
    m_renderer->load(resource);
    update();
}

QSize PictureButton::sizeHint() const
{
    return m_renderer->defaultSize();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // While held, the picture shifts one pixel right and down for a pressed look.
    if (isDown()) p.translate(1, 1);
    m_renderer->render(&p, QRectF(rect()));
    // SourceAtop lays the translucent white only over pixels the picture painted, so transparent
    // parts of a disabled button stay transparent.
    if (!isEnabled()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(rect(), QColor(255, 255, 255, 150));
    }
    if (hasFocus()) {
        p.setPen(QPen(QColor(0xFFFFFF00u), 3));
        p.setBrush(Qt::NoBrush);
        // A 3-pixel pen is centred on its path, so insetting by 1.5 keeps the whole frame inside
        // the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
}

// Only buttons given a focus policy (the launcher's) ever get these: Space
// presses them as any button, Enter as well.
void PictureButton::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeats are ignored, so holding Enter clicks only once.
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    // Repaints so the focus frame appears at once; focusOutEvent does the same to remove it.
    update();
}

void PictureButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

Picture::Picture(const QString& objectName, const QString& resource, QWidget* parent)
    : QWidget(parent), m_renderer(new QSvgRenderer(resource, this))
{
    setObjectName(objectName);
}

void Picture::setPicture(const QString& resource)
{
    m_renderer->load(resource);
    update();
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&p, QRectF(rect()));
}

Shape::Shape(const QString& objectName, QWidget* parent, QColor top, QColor bottom, QColor border, int radius)
    : QWidget(parent), m_top(top), m_bottom(bottom), m_border(border), m_radius(radius)
{
    setObjectName(objectName);
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only rounded shapes are antialiased, so square ones keep crisp one-pixel edges.
    p.setRenderHint(QPainter::Antialiasing, m_radius > 0);
    // The half-pixel inset puts a 1-pixel border on whole pixels instead of across two.
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // An invalid bottom colour, the default, gives a flat fill in m_top.
    if (m_bottom.isValid()) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, m_top);
        g.setColorAt(1, m_bottom);
        p.setBrush(g);
    } else {
        p.setBrush(m_top);
    }
    p.setPen(m_border.isValid() ? QPen(m_border, 1) : Qt::NoPen);
    p.drawRoundedRect(r, m_radius, m_radius);
}

FocusHalo::FocusHalo(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    // Clicks pass through the halo to whatever lies under it. It starts hidden.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FocusHalo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1-pixel inset is half of the 2-pixel pen, so the border stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient border(r.topLeft(), r.bottomLeft());
    border.setColorAt(0, QColor(0xFFFFFF00u));
    border.setColorAt(1, QColor(0xFFFFFFFFu));
    p.setPen(QPen(QBrush(border), 2));
    p.setBrush(QColor(0xFFFFFF00u));
    p.drawRoundedRect(r, 3, 3);
}

LinkLabel::LinkLabel(const QString& objectName, const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(objectName);
    QFont f = makeFont(QStringLiteral("Tahoma"), 14);
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    setColour(kRest);
    setFocusPolicy(Qt::TabFocus);
    // As wide as its text, so that only the text answers the mouse.
    adjustSize();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter, Return and Space open the link, and auto-repeats are dropped so a held key opens it
    // once. Other keys go to QLabel.
    if (!event->isAutoRepeat() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        emit activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // The dotted frame in the text colour is drawn over the label only while it has the focus.
    if (!hasFocus()) return;
    QPainter p(this);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LinkLabel::setColour(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    // Setting the palette repaints the text in the new colour.
    setPalette(pal);
}

void LinkLabel::addPartner(QWidget* icon)
{
    icon->setCursor(Qt::PointingHandCursor);
    // The icon's events now pass through eventFilter below before the icon sees them.
    icon->installEventFilter(this);
}

void LinkLabel::press()
{
    setColour(kPressed);
}

void LinkLabel::release(bool inside)
{
    setColour(kRest);
    // The colour resets on every release, and activated is emitted only when the release counts as
    // a click.
    if (inside) emit activated();
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    press();
    // The event is accepted so the press is not passed on to the parent.
    event->accept();
}

// Any button colours the link; only the left button opens it, as a click.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    release(event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()));
    event->accept();
}

bool LinkLabel::eventFilter(QObject* watched, QEvent* event)
{
    // Any widget this label filters counts as a partner. The release is tested against the icon's
    // own rectangle because the event position is in the icon's coordinates.
    auto* icon = qobject_cast<QWidget*>(watched);
    if (icon && event->type() == QEvent::MouseButtonPress) {
        press();
        // Returning true keeps the icon from handling the press or release itself.
        return true;
    }
    if (icon && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        release(me->button() == Qt::LeftButton && icon->rect().contains(me->position().toPoint()));
        return true;
    }
    return QLabel::eventFilter(watched, event);
}

QLabel* captionFor(QWidget* edit, const QString& objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // The buddy ties the caption to the edit for mnemonics, and the edit takes the caption text as
    // its accessible name.
    label->setBuddy(edit);
    edit->setAccessibleName(text);
    return label;
}

void applyGridLook(QTableView* grid)
{
    grid->setStyleSheet(QStringLiteral(
        "QTableView { background: #FFFFFF; alternate-background-color: #EEF3FA;"
        " gridline-color: #C9D6E3; border: 1px solid #9DB7CF; selection-background-color: #6A5ACD;"
        " selection-color: #FFFFFF; }"
        "QHeaderView::section { background: #DDE6F0; color: #1F3F66; border: none;"
        " border-right: 1px solid #B4C8DC; border-bottom: 1px solid #9DB7CF; padding: 0 4px; }"));
    grid->setFont(makeFont(QStringLiteral("Verdana"), 9));
    grid->setAlternatingRowColors(true);
    QHeaderView* columns = grid->horizontalHeader();
    columns->setFont(makeFont(QStringLiteral("Verdana"), 8, true));
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A header section is not highlighted when cells in its column are selected.
    columns->setHighlightSections(false);
}

QFont makeFont(const QString& family, int pointSize, bool bold)
{
    QFont f(family);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

void keepOnOneLine(QLineEdit* edit)
{
    // Only user edits emit textEdited, so the setText call below does not run this again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (!text.contains(u'\r') && !text.contains(u'\n')) return;
        const int cursor = edit->cursorPosition();
        QString line;
        line.reserve(text.size());
        int lineCursor = 0;
        bool inBreak = false;
        for (int i = 0; i < text.size(); ++i) {
            const bool breaking = text[i] == u'\r' || text[i] == u'\n';
            // Each run of CR and LF becomes one blank, so "ab", CR, LF, "cd" gives "ab cd".
            // lineCursor is the rebuilt length after each character before the old cursor: with
            // the cursor after "c" (5) it ends at 4, still after "c".
            if (!breaking || !inBreak) line.append(breaking ? QChar(u' ') : text[i]);
            inBreak = breaking;
            if (i < cursor) lineCursor = int(line.size());
        }
        edit->setText(line);
        edit->setCursorPosition(lineCursor);
    });
}
