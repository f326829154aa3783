/*
 * Runs pdftotext with bounding boxes and parses its XML output into pages of text lines, with
 * every coordinate converted from points to millimetres. Each word element is appended to the line
 * element around it. A missing tool, a failed run or a parse error leaves a message in error,
 * together with any pages already read. PrintFolder picks where a test writes printouts.
 */
#include "PdfText.h"

#include <algorithm>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {
// 72 points and 25.4 mm to the inch, so one point is about 0.3528 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

double attr(const QXmlStreamReader& xml, const char* name)
{
    // A missing or non-numeric attribute reads as 0.
    return xml.attributes().value(QLatin1String(name)).toDouble() * kMmPerPoint;
}
} // namespace

const PdfText::Line* PdfText::Page::find(const QString& needle) const
{
    for (const Line& line : lines) {
        // Matches by containment, so the needle may be part of a longer line.
        if (line.text.contains(needle)) return &line;
    }
    return nullptr;
}

QList<PdfText::Line> PdfText::Page::linesStartingAt(double x, double tolerance) const
{
    QList<Line> out;
    for (const Line& line : lines) {
        if (qAbs(line.box.left() - x) <= tolerance) out.append(line);
    }
    return out;
}

QStringList PdfText::Page::rowsStartingAt(double x) const
{
    QStringList rows;
    for (const Line& start : linesStartingAt(x)) {
        QList<Line> pieces;
        for (const Line& piece : lines) {
            // Pieces whose tops lie within 0.3 mm of the starting line's top form one row; the
            // start itself is among them.
            if (qAbs(piece.box.top() - start.box.top()) < 0.3) pieces.append(piece);
        }
        std::sort(pieces.begin(), pieces.end(),
                  [](const Line& a, const Line& b) { return a.box.left() < b.box.left(); });
        QStringList words;
        for (const Line& piece : pieces)
            words.append(piece.text);
        rows.append(words.join(u' '));
    }
    return rows;
}

PdfText PdfText::read(const QString& pdfPath)
{
    PdfText out;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        out.error = QStringLiteral("pdftotext not found: scripts/install-deps.sh installs poppler-utils");
        return out;
    }
    QProcess process;
    // -bbox-layout adds line and word elements with boxes; "-" sends the XML to standard output.
    process.start(tool, {QStringLiteral("-bbox-layout"), pdfPath, QStringLiteral("-")});
    // Waits at most 30 seconds; a timeout or a nonzero exit code counts as failure.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        out.error = QStringLiteral("pdftotext failed on ") + pdfPath + QLatin1Char(' ') +
                    QString::fromLocal8Bit(process.readAllStandardError());
        return out;
    }
    QXmlStreamReader xml(process.readAllStandardOutput());
    // Points at the line being read so its words add to it; reset at each line end, so words
    // outside a line are dropped.
    Line* line = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("page")) {
                out.pages.append(Page{{attr(xml, "width"), attr(xml, "height")}, {}});
            } else if (name == QLatin1String("line") && !out.pages.isEmpty()) {
                const double x0 = attr(xml, "xMin"), y0 = attr(xml, "yMin");
                out.pages.last().lines.append(
                    Line{QString(), QRectF(x0, y0, attr(xml, "xMax") - x0, attr(xml, "yMax") - y0)});
                line = &out.pages.last().lines.last();
            } else if (name == QLatin1String("word") && line) {
                const QString word = xml.readElementText();
                line->text += (line->text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("line")) {
            line = nullptr;
        }
    }
    if (xml.hasError()) out.error = xml.errorString();
    return out;
}

PrintFolder::PrintFolder()
{
    // When set, printouts go to that folder, created if needed, and are kept; otherwise to a
    // temporary folder that m_temp removes when destroyed.
    m_path = qEnvironmentVariable("FASCIVO_KEEP_PRINTS");
    if (m_path.isEmpty()) {
        m_temp = std::make_unique<QTemporaryDir>();
        m_path = m_temp->path();
    } else {
        QDir().mkpath(m_path);
    }
}

QString PrintFolder::file(const QString& name) const
{
    return QDir(m_path).filePath(name);
}
