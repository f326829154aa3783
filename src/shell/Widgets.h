#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>

class QSvgRenderer;

// A picture that acts as a button: the toolbar images, tiles and icons. It
// takes no keyboard focus (the launcher's, which do, show a frame while they
// have it), shows the hand cursor, and presents itself to
// assistive technology as a push button with an Italian name.
class PictureButton final : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QString& objectName, const QString& resource, const QString& accessibleName,
                  QWidget* parent);

    void setPicture(const QString& resource);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QSvgRenderer* m_renderer;
};

// A decorative picture: artwork and icons that do nothing when clicked.
class Picture final : public QWidget {
    Q_OBJECT
public:
    Picture(const QString& objectName, const QString& resource, QWidget* parent);
    void setPicture(const QString& resource);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer;
};

// A plain coloured rectangle, optionally with a vertical gradient and an
// outline: the shapes and bands that screens are laid out on.
class Shape final : public QWidget {
    Q_OBJECT
public:
    Shape(const QString& objectName, QWidget* parent, QColor top, QColor bottom = QColor(),
          QColor border = QColor(), int radius = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_top, m_bottom, m_border;
    int m_radius;
};

// The rectangle behind an edit that shows which field has the focus: yellow,
// with a border that fades from yellow to white.
class FocusHalo final : public QWidget {
    Q_OBJECT
public:
    FocusHalo(const QString& objectName, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A text link: underlined, dark blue at rest, orange while a mouse button is
// held on it or on its partner icon.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& objectName, const QString& text, QWidget* parent);

    // An icon that shares the link's press, release and click handling.
    void addPartner(QWidget* icon);

    static inline const QColor kRest = QColor(0xFF00008Bu);
    static inline const QColor kPressed = QColor(0xFFFFA500u);

signals:
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Reached with Tab, the link opens with Enter or Space and shows a frame.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setColour(const QColor& colour);
    void press();
    void release(bool inside);
};

// The one look of the program's grids (the export screens and the register
// summary): white and light blue rows, headers left-aligned in bold on a
// light band, the selected cell in slate blue.
void applyGridLook(class QTableView* grid);

// A font of the given family and point size.
QFont makeFont(const QString& family, int pointSize, bool bold = false);

// A caption label tied to its edit, so that assistive technology names the
// edit by the caption.
QLabel* captionFor(QWidget* edit, const QString& objectName, const QString& text, QWidget* parent);

// Keeps a single-line edit on one line: text that the user pastes or drops
// with line breaks in it has each run of them turned into one blank, so that
// no value typed on a screen can carry a line break into a file.
void keepOnOneLine(class QLineEdit* edit);
