/*
 * Lays out the user guide as an A4 PDF made of a cover page, a contents page and body pages flowed
 * from the guide's topics. bookChapters and overviewSubheadings fix the structure. Book::build
 * fills a QTextDocument sized to the body area and records contents entries and the headings that
 * must stay with their text. keepHeadingsWithText then adds page breaks, and print draws the
 * cover, the contents and each body page inside a running header and page footer. writeBook runs
 * these steps in that order into a memory buffer and writes the file only afterwards, returning an
 * error text, or an empty string on success.
 */
#include "GuideBook.h"

#include "storage/AtomicFile.h"
#include "storage/StorageError.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace guide {

// Chapters with a single topic (the overview and care chapters) get no numbered sections in build.
// The others list each topic as a section.
QList<Chapter> bookChapters()
{
    return {
        {kOverview, {topic(kOverview)}},
        {QStringLiteral("Protocollo Posta"), {topic(kRegister), topic(kSummary), topic(kRegisterExport)}},
        {QStringLiteral("Atti e Scritture"), {topic(kDeeds), topic(kDeedsExport)}},
        {QStringLiteral("Altri Documenti"), {topic(kDocuments), topic(kDocumentsExport)}},
        {kCare, {topic(kCare)}},
    };
}

// Each entry is the index of the overview paragraph before which the subheading goes. This holds
// only while the overview's paragraphs are its two opening ones followed by the register, deeds
// and documents paragraphs in turn. With 10 register and 8 deeds paragraphs, headings go before
// paragraphs 0, 2, 12 and 20.
QList<Subheading> overviewSubheadings()
{
    // The overview holds the three archive topics whole, between its own
    // opening and closing paragraphs.
    const int opening = 2;
    const int reg = int(topic(kRegister)->paragraphs.size());
    const int deeds = int(topic(kDeeds)->paragraphs.size());
    const int docs = int(topic(kDocuments)->paragraphs.size());
    return {
        {0, QString::fromUtf8("Che cos'è Fascivo")},
        {opening, QStringLiteral("Protocollo Posta")},
        {opening + reg, QStringLiteral("Atti e Scritture")},
        {opening + reg + deeds, QStringLiteral("Altri Documenti")},
        {opening + reg + deeds + docs, QStringLiteral("Altre caratteristiche")},
    };
}

QString runningHeader()
{
    return QString::fromUtf8("Fascivo – Guida all'utilizzo del software");
}

// For example, pageFooter(3, 12) gives "Pagina 3 di 12".
QString pageFooter(int page, int pageCount)
{
    return QStringLiteral("Pagina %1 di %2").arg(page).arg(pageCount);
}

namespace {

// Device units: the writer works at 300 dots per inch on A4 paper.
constexpr int kDpi = 300;
// Millimetres to device dots at 25.4 mm per inch: mm(25) = 25 × 300 / 25.4 ≈ 295.3.
constexpr qreal mm(qreal v)
{
    return v * kDpi / 25.4;
}
// Points to device dots at 72 points per inch: pt(12) = 12 × 300 / 72 = 50.
constexpr qreal pt(qreal v)
{
    return v * kDpi / 72.0;
}

// These colours serve chapter and section headings, rules and accents, body text, and the header,
// footer and cover subtitle.
const QColor kInk(0x1F, 0x4E, 0x79);
const QColor kAccent(0x42, 0x7A, 0xA8);
const QColor kText(0x22, 0x22, 0x22);
const QColor kGrey(0x70, 0x70, 0x70);

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");

// PreferOutline asks for scalable outline fonts, which suit the PDF output.
QFont font(const QString& family, qreal points, bool bold = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// One line of the contents page.
struct ContentsEntry {
    int level; // 0 chapter, 1 section
    // Chapters hold "c" and sections "c.s". Overview subheadings leave it empty.
    QString number;
    QString text;
    int block; // the heading's block in the chapter text
};

// Holds references to the writer and options, so both must outlive the Book, as they do inside
// writeBook. The document is paginated at the body size, so each document page is one body page.
class Book final {
public:
    Book(QPdfWriter& writer, const BookOptions& options) : m_writer(writer), m_options(options)
    {
        // The page layout has zero margins, so the full rect is the whole A4 sheet.
        const QRectF page = m_writer.pageLayout().fullRectPixels(kDpi);
        m_page = page.size();
        // Margins are 25 mm left, 23 right, 27 top and 24 bottom, which leaves a body of 162 × 246
        // mm on A4.
        m_body = QRectF(mm(25), mm(27), m_page.width() - mm(25) - mm(23), m_page.height() - mm(27) - mm(24));
        // Text is measured with the writer's resolution, so the layout matches what print draws.
        m_doc.documentLayout()->setPaintDevice(&m_writer);
        // With no document margin, page k of the document starts exactly at y = k × body height,
        // which pageOf and print rely on.
        m_doc.setDocumentMargin(0);
        m_doc.setPageSize(m_body.size());
        m_doc.setDefaultFont(font(kSerif, 11.5));
    }

    void build();
    void keepHeadingsWithText();
    bool print();

private:
    int addBlock(const QString& text, QTextBlockFormat block, const QFont& f, const QColor& colour);
    void addRule();
    int pageOf(int blockNumber) const;
    void drawCover(QPainter& p);
    void drawContents(QPainter& p);
    void drawFrame(QPainter& p, int pageNumber, int pageCount);

    QPdfWriter& m_writer;
    const BookOptions& m_options;
    QTextDocument m_doc;
    QTextCursor m_cursor{&m_doc};
    // A new QTextDocument already holds one empty block. The first addBlock formats that block
    // instead of inserting another, so the text does not open with a blank line.
    bool m_empty = true;
    QSizeF m_page;
    QRectF m_body;
    QList<ContentsEntry> m_contents;
    // Block numbers of section headings and overview subheadings, never chapter titles.
    QList<int> m_keepWithNext;
};

// Returns the block number of the new text, which the contents page and keepHeadingsWithText use
// to find it again.
int Book::addBlock(const QString& text, QTextBlockFormat block, const QFont& f, const QColor& colour)
{
    QTextCharFormat chars;
    chars.setFont(f);
    chars.setForeground(colour);
    if (m_empty) {
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(chars);
        m_empty = false;
    } else {
        m_cursor.insertBlock(block, chars);
    }
    m_cursor.insertText(text, chars);
    return m_cursor.block().blockNumber();
}

// A tiny 4-point block whose trailing full-width ruler draws the accent line under a chapter
// title.
void Book::addRule()
{
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    rule.setBottomMargin(pt(8));
    QTextCharFormat chars;
    chars.setFont(font(kSans, 4));
    chars.setForeground(kAccent);
    m_cursor.insertBlock(rule, chars);
}

void Book::build()
{
    QTextBlockFormat chapterLabel;
    chapterLabel.setBottomMargin(pt(4));
    QTextBlockFormat chapterTitle;
    chapterTitle.setBottomMargin(pt(2));
    QTextBlockFormat section;
    section.setTopMargin(pt(18));
    section.setBottomMargin(pt(8));
    QTextBlockFormat subheading;
    subheading.setTopMargin(pt(12));
    subheading.setBottomMargin(pt(5));
    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setLineHeight(138, QTextBlockFormat::ProportionalHeight);
    body.setBottomMargin(pt(7));

    const QList<Chapter> chapters = bookChapters();
    for (int c = 0; c < chapters.size(); ++c) {
        const Chapter& chapter = chapters[c];
        QTextBlockFormat label = chapterLabel;
        // Every chapter after the first starts on a new page, while the first opens body page one.
        if (c > 0) label.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        addBlock(QStringLiteral("CAPITOLO %1").arg(c + 1), label, font(kSans, 10.5, true), kAccent);
        const int title = addBlock(chapter.heading, chapterTitle, font(kSans, 24, true), kInk);
        m_contents.append({0, QString::number(c + 1), chapter.heading, title});
        addRule();

        // A one-topic chapter shows no section heading; the chapter title stands for its topic.
        const bool withSections = chapter.sections.size() > 1;
        for (int s = 0; s < chapter.sections.size(); ++s) {
            const Topic* t = chapter.sections[s];
            QList<Subheading> subheadings;
            if (withSections) {
                QTextBlockFormat f = section;
                // The first section sits right under the rule, so it gets a small top margin
                // instead of the usual 18 points.
                if (s == 0) f.setTopMargin(pt(2));
                const int b = addBlock(t->title, f, font(kSans, 15, true), kInk);
                m_contents.append({1, QStringLiteral("%1.%2").arg(c + 1).arg(s + 1), t->title, b});
                m_keepWithNext.append(b);
            } else if (t->title == kOverview) {
                subheadings = overviewSubheadings();
            }
            for (int i = 0; i < t->paragraphs.size(); ++i) {
                // A subheading goes just before the paragraph whose index it names. An index
                // beyond the topic's paragraphs is never placed.
                for (const Subheading& h : subheadings) {
                    if (h.first != i) continue;
                    const int b = addBlock(h.heading, subheading, font(kSans, 12.5, true), kAccent);
                    // The empty number makes the contents page show this line without a number.
                    m_contents.append({1, QString(), h.heading, b});
                    m_keepWithNext.append(b);
                }
                addBlock(t->paragraphs[i], body, font(kSerif, 11.5), kText);
            }
        }
    }
}

int Book::pageOf(int blockNumber) const
{
    const QTextBlock b = m_doc.findBlockByNumber(blockNumber);
    return int(b.layout()->position().y() / m_body.height());
}

// A heading must not stand alone at the foot of a page: when the first two
// lines of the text under it fall on the next page, it moves there too.
void Book::keepHeadingsWithText()
{
    // Each pass moves at most one heading and then starts over, since every later block shifts.
    // Headings already breaking before are skipped, and the loop stops when nothing moves or after
    // 50 passes.
    for (int pass = 0; pass < 50; ++pass) {
        bool moved = false;
        for (int number : m_keepWithNext) {
            QTextBlock heading = m_doc.findBlockByNumber(number);
            const QTextBlock next = heading.next();
            if (!next.isValid() ||
                heading.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore)
                continue;
            m_doc.documentLayout()->blockBoundingRect(next); // lays the document out up to here
            const QTextLayout* layout = next.layout();
            if (layout->lineCount() == 0) continue;
            // Bottom of the paragraph's second line, or its only line. With a body about 2906 dots
            // high, a heading at y 2800 on page 0 whose text line ends at 2950, on page 1, gets a
            // page break before it.
            const qreal bottom =
                layout->position().y() + layout->lineAt(qMin(1, layout->lineCount() - 1)).rect().bottom();
            if (int(bottom / m_body.height()) != pageOf(number)) {
                QTextCursor c(heading);
                QTextBlockFormat f = heading.blockFormat();
                f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.setBlockFormat(f);
                moved = true;
                break; // everything after it moved: measure again from the start
            }
        }
        if (!moved) return;
    }
}

// The heading band is 128 mm tall. The art is 150 mm wide and centred, with its height scaled by
// 380/625 to about 91 mm.
void Book::drawCover(QPainter& p)
{
    const qreal w = m_page.width();
    const qreal h = m_page.height();
    QLinearGradient band(0, 0, 0, mm(128));
    band.setColorAt(0, kInk);
    band.setColorAt(1, kAccent);
    p.fillRect(QRectF(0, 0, w, mm(128)), band);

    const QRectF art((w - mm(150)) / 2, mm(28), mm(150), mm(150) * 380.0 / 625.0);
    // Cover art is optional; the white 2 mm border is painted only when there is art to draw.
    if (m_options.coverArt) {
        p.fillRect(art.adjusted(-mm(2), -mm(2), mm(2), mm(2)), Qt::white);
        m_options.coverArt(p, art);
    }

    qreal y = art.bottom() + mm(30);
    p.setPen(kInk);
    p.setFont(font(kSans, 30, true));
    p.drawText(QRectF(0, y, w, mm(16)), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromUtf8("Guida all'utilizzo del software"));
    y += mm(20);
    p.setPen(kGrey);
    p.setFont(font(kSerif, 13));
    p.drawText(QRectF(mm(30), y, w - mm(60), mm(24)), Qt::AlignHCenter | Qt::TextWordWrap,
               QString::fromUtf8("Protocollo Posta · Atti e Scritture · Altri Documenti"));
    // The version line appears only when a version is given.
    if (!m_options.version.isEmpty()) {
        y += mm(12);
        p.setFont(font(kSans, 11));
        p.drawText(QRectF(0, y, w, mm(8)), Qt::AlignHCenter,
                   QStringLiteral("Versione %1").arg(m_options.version));
    }

    p.fillRect(QRectF(0, h - mm(22), w, mm(22)), kInk);
    p.setPen(Qt::white);
    p.setFont(font(kSans, 11));
    p.drawText(QRectF(0, h - mm(22), w, mm(22)), Qt::AlignCenter,
               QString::fromUtf8("Fascivo Software  ·  www.fascivo.it  ·  info@fascivo.it"));
}

void Book::drawContents(QPainter& p)
{
    p.setPen(kInk);
    p.setFont(font(kSans, 24, true));
    p.drawText(QRectF(m_body.left(), m_body.top(), m_body.width(), mm(14)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Indice"));
    p.setPen(QPen(kAccent, pt(0.8)));
    p.drawLine(QPointF(m_body.left(), m_body.top() + mm(17)), QPointF(m_body.right(), m_body.top() + mm(17)));

    // The cover and contents take pages 1 and 2, so body page k is printed as 3 + k, as in print.
    const int firstBodyPage = 3;
    qreal y = m_body.top() + mm(26);
    for (const ContentsEntry& e : m_contents) {
        const bool chapter = e.level == 0;
        // Adds a 5 mm gap before each chapter except the first, since y starts at 26 mm, below the
        // 30 mm threshold.
        if (chapter && y > m_body.top() + mm(30)) y += mm(5);
        const QFont f = chapter ? font(kSans, 12.5, true) : font(kSerif, 11.5);
        p.setFont(f);
        p.setPen(chapter ? kInk : kText);
        const qreal indent = chapter ? 0 : mm(10);
        const qreal lineHeight = chapter ? mm(9) : mm(7.5);
        const QString page = QString::number(firstBodyPage + pageOf(e.block));
        // Only chapter lines carry their number. Section numbers are recorded but not drawn.
        const QString text =
            e.number.isEmpty() || !chapter ? e.text : e.number + QStringLiteral("   ") + e.text;
        const QFontMetricsF fm(f, &m_writer);
        const QRectF row(m_body.left() + indent, y, m_body.width() - indent, lineHeight);
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, text);
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, page);
        // Dotted leader between the title and its page number.
        const qreal from = row.left() + fm.horizontalAdvance(text) + mm(3);
        const qreal to = row.right() - fm.horizontalAdvance(page) - mm(3);
        p.save();
        p.setPen(QPen(kGrey, pt(1), Qt::DotLine));
        // The leader sits near the text baseline, estimated from the row's centre and the font's
        // ascent and descent.
        const qreal baseline = row.center().y() + fm.ascent() / 2 - fm.descent() / 2;
        // The leader is skipped when the title and page number leave no room between them.
        if (to > from) p.drawLine(QPointF(from, baseline), QPointF(to, baseline));
        p.restore();
        y += lineHeight;
    }
}

// Header text sits between 12 and 18 mm from the top, its rule at 19 mm, and the footer 17 mm
// above the bottom edge. The cover gets no frame.
void Book::drawFrame(QPainter& p, int pageNumber, int pageCount)
{
    p.setPen(kGrey);
    p.setFont(font(kSans, 9));
    p.drawText(QRectF(m_body.left(), mm(12), m_body.width(), mm(6)), Qt::AlignLeft | Qt::AlignBottom,
               runningHeader());
    p.setPen(QPen(kAccent, pt(0.6)));
    p.drawLine(QPointF(m_body.left(), mm(19)), QPointF(m_body.right(), mm(19)));
    p.setPen(kGrey);
    p.drawText(QRectF(0, m_page.height() - mm(17), m_page.width(), mm(6)),
               Qt::AlignHCenter | Qt::AlignVCenter, pageFooter(pageNumber, pageCount));
}

bool Book::print()
{
    const int bodyPages = m_doc.pageCount();
    // Total pages are the cover, the contents page and every body page.
    const int pageCount = 2 + bodyPages;
    QPainter p;
    if (!p.begin(&m_writer)) return false;
    p.setRenderHint(QPainter::Antialiasing);
    drawCover(p);
    m_writer.newPage();
    drawContents(p);
    drawFrame(p, 2, pageCount);
    for (int k = 0; k < bodyPages; ++k) {
        m_writer.newPage();
        drawFrame(p, 3 + k, pageCount);
        p.save();
        // Shifting up by k body heights brings document page k into the body rect, and the clip
        // keeps the neighbouring pages out.
        p.translate(m_body.left(), m_body.top() - k * m_body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, k * m_body.height(), m_body.width(), m_body.height());
        // The text colour is used for any text without a colour of its own.
        context.palette.setColor(QPalette::Text, kText);
        p.setClipRect(context.clip);
        m_doc.documentLayout()->draw(&p, context);
        p.restore();
    }
    return p.end();
}

} // namespace

QString writeBook(const QString& path, const BookOptions& options)
{
    // Laid out in memory first: the PDF writer does not tell of a failed
    // write, and a guide cut short must never take the place of a whole one.
    QBuffer pdf;
    // Writes into a memory buffer, so nothing reaches the path until the whole PDF exists.
    pdf.open(QIODevice::WriteOnly);
    bool printed = false;
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kDpi);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(QString::fromUtf8("Fascivo – Guida all'utilizzo del software"));
        writer.setCreator(QStringLiteral("Fascivo"));
        Book book(writer, options);
        book.build();
        book.keepHeadingsWithText();
        printed = book.print();
    }
    // Failed painting or an empty buffer yields an error text and leaves any existing file
    // untouched.
    if (!printed || pdf.data().isEmpty()) return QStringLiteral("cannot lay out %1").arg(path);
    try {
        AtomicFile::writeWhole(path, pdf.data());
    } catch (const StorageError& e) {
        // A storage failure is returned as its message text, like the layout error above.
        return QString::fromStdString(e.what());
    }
    // An empty string means the guide was written.
    return QString();
}

} // namespace guide
