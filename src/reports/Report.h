#pragma once

#include <QColor>
#include <QDateTime>
#include <QLineF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

class QPagedPaintDevice;

// A small banded report engine. A report template holds pages; a page holds
// bands that are laid out one after the other from the top of the page; a
// band holds text objects, rectangles and lines placed relative to its
// top-left corner. Building lays the bands out onto pages of placed objects,
// which can be inspected and then painted onto any paged device.
//
// Positions and sizes are stored in screen units of 96 per inch; mm() and
// toMm() convert.
namespace report {

constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double mm(double millimetres)
{
    return millimetres * kUnitsPerMm;
}
constexpr double toMm(double units)
{
    return units / kUnitsPerMm;
}

// The width of the thin outlines and lines of the templates: one unit.
constexpr double kThin = 1.0;

// How a text object or a shape looks.
struct Style {
    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    QColor colour = Qt::black;   // text
    QColor fill;                 // invalid: no fill
    QColor outline;              // invalid: no outline
    double outlineWidth = kThin; // units
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    double lineHeight = 0; // units between text lines; 0: from the font size
    // The distance between two text lines in units.
    double linePitch() const;
};

class ReportObject {
public:
    enum class Kind { Text, Rectangle, Line };

    ReportObject(Kind kind, QString name, QRectF geometry);
    virtual ~ReportObject() = default;
    ReportObject(const ReportObject&) = delete;
    ReportObject& operator=(const ReportObject&) = delete;

    Kind kind() const { return m_kind; }
    const QString& name() const { return m_name; }

    // Relative to the band's top-left corner, in units. A line runs from the
    // top-left to the bottom-right corner of its geometry.
    QRectF geometry;
    Style style;

    void setHeight(double units) { geometry.setHeight(units); }
    double height() const { return geometry.height(); }

private:
    Kind m_kind;
    QString m_name;
};

// A memo: one or more lines of text that never wrap; whatever passes the
// object's edges is cut there. "[DATE]" in a line stands for the date on
// which the pages are built.
class TextObject final : public ReportObject {
public:
    TextObject(QString name, QRectF geometry, QString text = QString());

    const QStringList& lines() const { return m_lines; }
    // The lines joined by line feeds.
    QString text() const;
    // Replaces the lines; line breaks in `text` start new lines.
    void setText(const QString& text);
    void clearLines() { m_lines.clear(); }
    void addLine(const QString& line) { m_lines.append(line); }

    // Whether "[DATE]" is evaluated; off for objects that show the user's data.
    bool expressions = true;

private:
    QStringList m_lines;
};

class Band final {
public:
    enum class Kind {
        Overlay,     // drawn at the top of the printable area of every page, outside the flow
        ReportTitle, // once, at the top of the first page
        MasterData,  // once, after the title; may continue on the following pages
        Footer,      // once, right after the master data
    };

    Band(Kind kind, QString name, double height);

    Kind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    double height() const { return m_height; }
    void setHeight(double units) { m_height = units; }
    // A band that may be split continues on the next page where the current
    // one ends, never in the middle of a text line.
    bool allowSplit = false;

    TextObject& addText(const QString& name, QRectF geometry, const Style& style,
                        const QString& text = QString());
    ReportObject& addRectangle(const QString& name, QRectF geometry, const Style& style);
    ReportObject& addLine(const QString& name, QLineF line, const Style& style);

    const std::vector<std::unique_ptr<ReportObject>>& objects() const { return m_objects; }

private:
    Kind m_kind;
    QString m_name;
    double m_height;
    std::vector<std::unique_ptr<ReportObject>> m_objects;
};

class Page final {
public:
    // An A4 page with 10 mm margins.
    explicit Page(QString name, QPageLayout::Orientation orientation = QPageLayout::Portrait);

    const QString& name() const { return m_name; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QMarginsF margins; // mm
    // The paper in the page's orientation, mm.
    QSizeF paperSize() const;
    // The area inside the margins, in units.
    QSizeF printableSize() const;

    Band& addBand(Band::Kind kind, const QString& name, double height);
    const std::vector<std::unique_ptr<Band>>& bands() const { return m_bands; }

private:
    QString m_name;
    QPageLayout::Orientation m_orientation;
    QSizeF m_portraitPaper{210, 297};
    std::vector<std::unique_ptr<Band>> m_bands;
};

// One object as it stands on a built page.
struct PlacedObject {
    ReportObject::Kind kind;
    QString name;
    QString band;
    QRectF rect;       // units from the paper's top-left corner; for a split text, the part on this page
    QLineF line;       // lines only, same units
    QStringList lines; // text lines on this page, expressions evaluated
    Style style;

    QRectF rectMm() const;
    // The rectangle in mm relative to the area inside the page margins.
    QRectF insideMm(const QMarginsF& marginsMm) const;
};

struct BuiltPage {
    QSizeF paperSize; // mm
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins; // mm
    QList<PlacedObject> objects;

    // The first placed object of that name, or nullptr.
    const PlacedObject* find(const QString& name) const;
};

class Report final {
public:
    explicit Report(QString name);

    const QString& name() const { return m_name; }
    Page& addPage(const QString& name, QPageLayout::Orientation orientation = QPageLayout::Portrait);
    const std::vector<std::unique_ptr<Page>>& pages() const { return m_pages; }
    Page* page(const QString& name) const;

    // Objects and bands by name; nullptr when there is none.
    ReportObject* find(const QString& name) const;
    TextObject* findText(const QString& name) const;
    Band* findBand(const QString& name) const;

    // Builds the pages anew, discarding any earlier build; `now` gives [DATE].
    void prepare(const QDateTime& now);
    const QList<BuiltPage>& preparedPages() const { return m_built; }

    // How many times and in which order the pages go onto the device, for
    // devices that do not make copies themselves.
    struct Copies {
        int count = 1;
        bool collate = true;  // 1 2 3 1 2 3 rather than 1 1 2 2 3 3
        bool reverse = false; // last page first
    };

    // Paints the built pages in order onto `device`, honouring its page
    // ranges. Throws ReportError when the device cannot be painted on.
    void paint(QPagedPaintDevice& device) const { paint(device, Copies()); }
    void paint(QPagedPaintDevice& device, const Copies& copies) const;

private:
    QString m_name;
    std::vector<std::unique_ptr<Page>> m_pages;
    QList<BuiltPage> m_built;
};

// A report that cannot be printed; the message is for the user.
class ReportError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text shown for "[DATE]".
QString dateExpression(const QDate& date);

} // namespace report
