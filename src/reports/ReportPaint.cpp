/*
 * Paints built pages onto a paged device such as a printer or PDF writer. Report::paint picks the
 * pages allowed by the device's page ranges, orders them for the requested copies, and gives each
 * page its own paper layout. A PagePainter then draws each page's placed objects in list order, so
 * later objects cover earlier ones. Positions are in 96-per-inch units, and PagePainter scales
 * them by the device's logical DPI.
 */
#include "Report.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace report {

namespace {

// The size is passed in portrait because the orientation argument rotates it. Zero margins with
// FullPageMode put the painter's origin at the paper's corner, which matches placed positions that
// already include the template margins.
QPageLayout layoutFor(const BuiltPage& page)
{
    // The pages are drawn from the paper's corner; the template's margins are
    // already in the positions.
    const QSizeF portrait =
        page.orientation == QPageLayout::Portrait ? page.paperSize : page.paperSize.transposed();
    QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter), page.orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

// The characters of `line` that start before `width`: what lies past the
// object's edge is not drawn at all, and the clip cuts the last glyph.
QString visiblePart(const QString& line, const QFontMetricsF& metrics, double width)
{
    // Whole line fits, so the search is skipped.
    if (metrics.horizontalAdvance(line) <= width) return line;
    qsizetype low = 0, high = line.size(); // line.left(low) starts before the edge
    while (low < high) {
        // Rounding up makes the loop end. Example: six glyphs four units wide and width 10. mid 3
        // keeps 3, mid 5 and mid 4 fail, and the result is "abc". Its third glyph starts at 8 and
        // the clip cuts it at 10.
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(line.left(mid - 1)) < width)
            low = mid;
        else
            high = mid - 1;
    }
    return line.left(low);
}

class PagePainter {
public:
    // Device pixels per unit. Example: a 600 dpi printer gives 6.25.
    PagePainter(QPainter& painter, QPaintDevice& device)
        : m_painter(painter), m_device(device), m_sx(device.logicalDpiX() / 96.0),
          m_sy(device.logicalDpiY() / 96.0)
    {
    }

    void paint(const BuiltPage& page)
    {
        for (const PlacedObject& o : page.objects) {
            switch (o.kind) {
            case ReportObject::Kind::Rectangle:
                paintBox(o);
                break;
            case ReportObject::Kind::Line:
                paintLine(o);
                break;
            case ReportObject::Kind::Text:
                // A text object may have its own fill and outline, drawn under its text.
                paintBox(o);
                paintText(o);
                break;
            }
        }
    }

private:
    QRectF toDevice(const QRectF& r) const
    {
        return {r.x() * m_sx, r.y() * m_sy, r.width() * m_sx, r.height() * m_sy};
    }
    QPointF toDevice(const QPointF& p) const { return {p.x() * m_sx, p.y() * m_sy}; }

    QPen outlinePen(const Style& style) const
    {
        if (!style.outline.isValid()) return Qt::NoPen;
        // The outline width scales with the device like positions do, and mitre joins keep the
        // rectangle corners square.
        QPen pen(style.outline, style.outlineWidth * m_sx);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }

    void paintBox(const PlacedObject& o)
    {
        if (!o.style.fill.isValid() && !o.style.outline.isValid()) return;
        m_painter.setPen(outlinePen(o.style));
        m_painter.setBrush(o.style.fill.isValid() ? QBrush(o.style.fill) : QBrush(Qt::NoBrush));
        m_painter.drawRect(toDevice(o.rect));
    }

    void paintLine(const PlacedObject& o)
    {
        // With no outline colour, a line takes the text colour. Flat caps stop the stroke exactly
        // at its endpoints.
        QPen pen(o.style.outline.isValid() ? o.style.outline : o.style.colour, o.style.outlineWidth * m_sx);
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        m_painter.drawLine(toDevice(o.line.p1()), toDevice(o.line.p2()));
    }

    void paintText(const PlacedObject& o)
    {
        if (o.lines.isEmpty() || o.rect.height() <= 0) return;
        QFont font(o.style.fontFamily);
        font.setPointSizeF(o.style.pointSize);
        font.setBold(o.style.bold);
        font.setKerning(false);
        m_painter.setFont(font);
        m_painter.setPen(o.style.colour);
        const QFontMetricsF metrics(font, &m_device);

        const QRectF box = toDevice(o.rect);
        const double pitch = o.style.linePitch() * m_sy;
        // Lines are stacked as one block, and vertical alignment moves the whole block. Example: 3
        // lines at pitch 10 in a 50-high box, centred, start at top plus 10.
        const double block = pitch * static_cast<double>(o.lines.size());
        double y = box.top();
        if (o.style.alignment & Qt::AlignVCenter)
            y += (box.height() - block) / 2;
        else if (o.style.alignment & Qt::AlignBottom)
            y += box.height() - block;
        const Qt::Alignment horizontal = o.style.alignment & Qt::AlignHorizontal_Mask;

        // save/restore keeps this object's clip and font from applying to the next object.
        m_painter.save();
        m_painter.setClipRect(box);
        for (const QString& line : o.lines) {
            const QRectF lineBox(box.left(), y, box.width(), pitch);
            // Only left-aligned text is cut to its visible characters. Cutting centred or
            // right-aligned text would shift where it lands, so the clip alone trims it.
            const QString shown = horizontal & (Qt::AlignHCenter | Qt::AlignRight)
                                      ? line
                                      : visiblePart(line, metrics, box.width());
            // Each line is centred vertically in its own pitch-high slot, whatever the block
            // alignment.
            m_painter.drawText(lineBox, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
            y += pitch;
        }
        m_painter.restore();
    }

    QPainter& m_painter;
    QPaintDevice& m_device;
    double m_sx;
    double m_sy;
};

} // namespace

void Report::paint(QPagedPaintDevice& device, const Copies& copies) const
{
    QList<const BuiltPage*> chosen;
    const QPageRanges ranges = device.pageRanges();
    for (int i = 0; i < m_built.size(); ++i) {
        // Page ranges count from 1. An empty range set means every page.
        if (ranges.isEmpty() || ranges.contains(i + 1)) chosen.append(&m_built.at(i));
    }
    // Reversal happens before copies are made. Example: pages [1,2] with 2 copies give 2 1 2 1
    // when collated, 2 2 1 1 when not.
    if (copies.reverse) std::reverse(chosen.begin(), chosen.end());
    QList<const BuiltPage*> pages;
    // A count below 1 still prints one copy.
    const int count = std::max(1, copies.count);
    if (copies.collate) {
        for (int c = 0; c < count; ++c)
            pages += chosen;
    } else {
        for (const BuiltPage* page : chosen) {
            for (int c = 0; c < count; ++c)
                pages.append(page);
        }
    }
    // With nothing to print, the device is never begun.
    if (pages.isEmpty()) return;

    QPageLayout current = layoutFor(*pages.first());
    // The first page's layout must be set before begin(), which opens that first page.
    device.setPageLayout(current);
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError("Impossibile stampare: la stampante scelta non è disponibile.");
    PagePainter pagePainter(painter, device);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            const QPageLayout next = layoutFor(*pages.at(i));
            // The layout is only set again when it changes, and always before newPage() so the new
            // page gets it.
            if (!next.isEquivalentTo(current)) {
                device.setPageLayout(next);
                current = next;
            }
            device.newPage();
        }
        pagePainter.paint(*pages.at(i));
    }
    if (!painter.end()) throw ReportError("Impossibile stampare: la stampa non è stata completata.");
}

} // namespace report
