/*
 * Builds a small report model, in which reports own pages, pages own bands and bands own text,
 * rectangle and line objects, and lays it out onto built pages. Report::prepare discards the
 * previous result and runs a PageBuilder for each page template in order. The builder stacks flow
 * bands down the printable height, repeats every Overlay band on each new page, and splits a band
 * marked allowSplit at a text-line boundary. Template geometry is relative to its band; placed
 * objects are shifted by the page margins converted with mm.
 */
#include "Report.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A tolerance for comparing heights, so that a band that exactly fills the room is not pushed to
// the next page by rounding.
constexpr double kEpsilon = 1e-6;

} // namespace

// Example: 10 points gives 10 * 96 / 72 * 1.2 = 16 units per line.
double Style::linePitch() const
{
    // Without a pitch of its own, a line takes 1.2 times the font size.
    return lineHeight > 0 ? lineHeight : pointSize * 96.0 / 72.0 * 1.2;
}

ReportObject::ReportObject(Kind kind, QString name, QRectF geometry)
    : geometry(geometry), m_kind(kind), m_name(std::move(name))
{
}

TextObject::TextObject(QString name, QRectF geometry, QString text)
    : ReportObject(Kind::Text, std::move(name), geometry)
{
    setText(text);
}

QString TextObject::text() const
{
    return m_lines.join(QLatin1Char('\n'));
}

void TextObject::setText(const QString& text)
{
    // The two-character pairs come before the single characters, so "a\r\nb" gives two lines, not
    // three. A trailing break leaves an empty last line, and empty text gives no lines at all.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n\r|\n|\r"));
    m_lines = text.isEmpty() ? QStringList() : text.split(breaks);
}

Band::Band(Kind kind, QString name, double height) : m_kind(kind), m_name(std::move(name)), m_height(height)
{
}

TextObject& Band::addText(const QString& name, QRectF geometry, const Style& style, const QString& text)
{
    // The band owns the object; the returned reference stays valid as the vector grows, because
    // the object itself never moves.
    auto object = std::make_unique<TextObject>(name, geometry, text);
    object->style = style;
    TextObject& ref = *object;
    m_objects.push_back(std::move(object));
    return ref;
}

ReportObject& Band::addRectangle(const QString& name, QRectF geometry, const Style& style)
{
    auto object = std::make_unique<ReportObject>(ReportObject::Kind::Rectangle, name, geometry);
    object->style = style;
    ReportObject& ref = *object;
    m_objects.push_back(std::move(object));
    return ref;
}

ReportObject& Band::addLine(const QString& name, QLineF line, const Style& style)
{
    // The rectangle runs from p1 to p2 without being normalized, so putPart gets the endpoints
    // back, in their direction, from topLeft and bottomRight.
    auto object =
        std::make_unique<ReportObject>(ReportObject::Kind::Line, name, QRectF(line.p1(), line.p2()));
    object->style = style;
    ReportObject& ref = *object;
    m_objects.push_back(std::move(object));
    return ref;
}

// Margins default to 10 on each side, in the same unit as the paper, since printableSize passes
// their difference through mm.
Page::Page(QString name, QPageLayout::Orientation orientation)
    : margins(10, 10, 10, 10), m_name(std::move(name)), m_orientation(orientation)
{
}

QSizeF Page::paperSize() const
{
    // Landscape swaps the portrait paper's width and height.
    return m_orientation == QPageLayout::Portrait ? m_portraitPaper : m_portraitPaper.transposed();
}

QSizeF Page::printableSize() const
{
    const QSizeF paper = paperSize();
    return {mm(paper.width() - margins.left() - margins.right()),
            mm(paper.height() - margins.top() - margins.bottom())};
}

Band& Page::addBand(Band::Kind kind, const QString& name, double height)
{
    // Bands are laid out in the order they are added.
    m_bands.push_back(std::make_unique<Band>(kind, name, height));
    return *m_bands.back();
}

QRectF PlacedObject::rectMm() const
{
    return {toMm(rect.x()), toMm(rect.y()), toMm(rect.width()), toMm(rect.height())};
}

QRectF PlacedObject::insideMm(const QMarginsF& marginsMm) const
{
    // Relative to the printable area's corner rather than the paper's.
    return rectMm().translated(-marginsMm.left(), -marginsMm.top());
}

const PlacedObject* BuiltPage::find(const QString& name) const
{
    for (const PlacedObject& o : objects) {
        // The first object with the name wins; later duplicates are never found.
        if (o.name == name) return &o;
    }
    return nullptr;
}

QString dateExpression(const QDate& date)
{
    // Two-digit day and month and a four-digit year, separated by slashes.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

Report::Report(QString name) : m_name(std::move(name)) {}

Page& Report::addPage(const QString& name, QPageLayout::Orientation orientation)
{
    m_pages.push_back(std::make_unique<Page>(name, orientation));
    return *m_pages.back();
}

Page* Report::page(const QString& name) const
{
    for (const auto& p : m_pages) {
        if (p->name() == name) return p.get();
    }
    return nullptr;
}

ReportObject* Report::find(const QString& name) const
{
    // Searches pages, then bands, then objects, in order; the first match anywhere wins.
    for (const auto& p : m_pages) {
        for (const auto& b : p->bands()) {
            for (const auto& o : b->objects()) {
                if (o->name() == name) return o.get();
            }
        }
    }
    return nullptr;
}

TextObject* Report::findText(const QString& name) const
{
    ReportObject* o = find(name);
    // An object of that name that is not text gives null.
    return o && o->kind() == ReportObject::Kind::Text ? static_cast<TextObject*>(o) : nullptr;
}

Band* Report::findBand(const QString& name) const
{
    for (const auto& p : m_pages) {
        for (const auto& b : p->bands()) {
            if (b->name() == name) return b.get();
        }
    }
    return nullptr;
}

namespace {

// Lays the bands of one page template out onto built pages.
class PageBuilder {
public:
    PageBuilder(const Page& page, const QDate& today, QList<BuiltPage>& out)
        : m_page(page), m_today(today), m_out(out), m_available(page.printableSize().height())
    {
    }

    void run()
    {
        // The first page is opened before any band is placed. Overlay bands stay out of the flow
        // because newPage puts them on every page.
        newPage();
        for (const auto& band : m_page.bands()) {
            if (band->kind() != Band::Kind::Overlay) place(*band);
        }
    }

private:
    void newPage()
    {
        BuiltPage built;
        built.paperSize = m_page.paperSize();
        built.orientation = m_page.orientation();
        built.margins = m_page.margins;
        m_out.append(built);
        m_y = 0;
        for (const auto& band : m_page.bands()) {
            // Overlays go at offset 0 and do not advance m_y, so flow bands start at the top and
            // can overlap them.
            if (band->kind() == Band::Kind::Overlay) putPart(*band, 0, band->height(), 0);
        }
    }

    // Places a band in the flow, splitting it over pages when it may be split.
    void place(const Band& band)
    {
        // start is how much of the band's height has been placed so far.
        double start = 0;
        for (;;) {
            const double room = m_available - m_y;
            const double rest = band.height() - start;
            // Example: with 100 units of room and 60 left, the rest is placed here and m_y grows
            // by 60.
            if (rest <= room + kEpsilon) {
                putPart(band, start, band.height(), m_y);
                m_y += rest;
                return;
            }
            // A band that may not split gets cut = start, which sends it to the next page whole.
            double cut = band.allowSplit ? breakPoint(band, start, start + room) : start;
            if (cut <= start + kEpsilon) {
                // Nothing fits in what is left of this page.
                if (m_y > kEpsilon) {
                    newPage();
                    continue;
                }
                if (!band.allowSplit) {
                    // Taller than a whole page: what passes the page is cut.
                    putPart(band, start, band.height(), m_y);
                    m_y = m_available;
                    return;
                }
                // No line boundary lies above the room's limit, so the cut falls there and divides
                // a line.
                cut = start + room; // a single line taller than a page
            }
            // The rest of the band continues from cut at the top of the next page.
            putPart(band, start, cut, m_y);
            start = cut;
            newPage();
        }
    }

    // The lowest point at or above `limit` where the band can be cut without
    // cutting a text line in two.
    static double breakPoint(const Band& band, double start, double limit)
    {
        double cut = limit;
        // The cut is checked again after each move, since moving up for one text can land inside a
        // line of another; there are at most 8 passes.
        for (int pass = 0; pass < 8; ++pass) {
            bool moved = false;
            for (const auto& o : band.objects()) {
                if (o->kind() != ReportObject::Kind::Text) continue;
                const auto& text = static_cast<const TextObject&>(*o);
                const double pitch = text.style.linePitch();
                const double top = text.geometry.top();
                // A text ends at its last line or at its box, whichever comes first, so a cut
                // below its last line moves nothing.
                const double bottom =
                    std::min(text.geometry.bottom(), top + pitch * static_cast<double>(text.lines().size()));
                if (cut <= top + kEpsilon || cut >= bottom - kEpsilon) continue;
                // Example: top 0, pitch 16 and cut 40 give floor(40 / 16) * 16 = 32.
                const double lineCut = top + std::floor((cut - top) / pitch + kEpsilon) * pitch;
                if (lineCut < cut - kEpsilon) {
                    cut = lineCut;
                    moved = true;
                }
            }
            if (!moved) break;
        }
        // Never above start; a result equal to start means nothing fits.
        return std::max(cut, start);
    }

    // Puts the part [from, to) of a band on the current page, `at` units below
    // the top of its printable area.
    void putPart(const Band& band, double from, double to, double at)
    {
        BuiltPage& page = m_out.last();
        const double left = mm(m_page.margins.left());
        // Band coordinate `from` lands `at` below the printable top. Example: with from 200 and at
        // 50, an object at y 250 lands 100 below.
        const double top = mm(m_page.margins.top()) + at - from;
        for (const auto& o : band.objects()) {
            const QRectF g = o->geometry;
            PlacedObject placed{o->kind(), o->name(), band.name(), {}, {}, {}, o->style};
            if (o->kind() == ReportObject::Kind::Line) {
                QLineF line(g.topLeft(), g.bottomRight());
                // Lines wholly outside the part are dropped; the rest are cut to it.
                if (!clipLine(line, from, to)) continue;
                placed.line = line.translated(left, top);
                placed.rect = QRectF(placed.line.p1(), placed.line.p2()).normalized();
                page.objects.append(placed);
                continue;
            }
            const double visibleTop = std::max(g.top(), from);
            const double visibleBottom = std::min(g.bottom(), to);
            // A zero-height object is kept when its y falls within [from, to); otherwise its
            // visible height would rule it out.
            const bool flat = g.height() <= kEpsilon && g.top() >= from - kEpsilon && g.top() < to - kEpsilon;
            if (visibleBottom <= visibleTop + kEpsilon && !flat) continue;
            placed.rect = QRectF(g.left() + left, visibleTop + top, g.width(),
                                 std::max(0.0, visibleBottom - visibleTop));
            if (o->kind() == ReportObject::Kind::Text) {
                const auto& text = static_cast<const TextObject&>(*o);
                const double pitch = text.style.linePitch();
                const QString date = dateExpression(m_today);
                for (int i = 0; i < text.lines().size(); ++i) {
                    // A line shows on the page where it starts, and not at
                    // all when it starts below the object's height.
                    const double lineTop = g.top() + pitch * i;
                    // A line shows whole in the part where it starts, even if it runs past `to`.
                    // Lines starting below the box are never shown.
                    if (lineTop < visibleTop - kEpsilon || lineTop >= visibleBottom - kEpsilon) continue;
                    QString line = text.lines().at(i);
                    // [DATE] is replaced only in objects with expressions set.
                    if (text.expressions) line.replace(QLatin1String("[DATE]"), date);
                    placed.lines.append(line);
                }
            }
            page.objects.append(placed);
        }
    }

    // Keeps the part of `line` between y = from and y = to.
    static bool clipLine(QLineF& line, double from, double to)
    {
        const double y1 = line.y1(), y2 = line.y2();
        // Dropped when wholly above `from` or at or below `to`; a horizontal line inside the part
        // is kept as it is.
        if (std::max(y1, y2) < from - kEpsilon || std::min(y1, y2) >= to - kEpsilon) return false;
        if (std::abs(y2 - y1) <= kEpsilon) return true;
        // Gives the point on the line at height y, by linear interpolation between the endpoints.
        auto at = [&](double y) { return line.pointAt((y - y1) / (y2 - y1)); };
        QPointF a = line.p1(), b = line.p2();
        // Each endpoint outside the part is moved onto its nearer edge, keeping the line's slope.
        if (y1 < from) a = at(from);
        if (y1 > to) a = at(to);
        if (y2 < from) b = at(from);
        if (y2 > to) b = at(to);
        line = QLineF(a, b);
        return true;
    }

    const Page& m_page;
    QDate m_today;
    QList<BuiltPage>& m_out;
    double m_available;
    double m_y = 0;
};

} // namespace

void Report::prepare(const QDateTime& now)
{
    // Previous built pages are discarded. Each template starts a new page, and all of them use the
    // same date taken from `now`.
    m_built.clear();
    for (const auto& page : m_pages)
        PageBuilder(*page, now.date(), m_built).run();
}

} // namespace report
