// The user guide that the build writes into the program folder, read back as
// text: every topic of the guide window is in it, title and paragraphs, in
// the order of the chapters, on numbered pages.
#include "shell/GuideBook.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The same text however the PDF spaced, broke or ligatured it.
QString normalised(const QString& text)
{
    QString t = text.normalized(QString::NormalizationForm_KC);
    t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    return t.trimmed();
}

} // namespace

class TestGuidePdf final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void titlePageAndContents();
    void everyTopicInChapterOrder();
    void everyPageAfterTheFirstIsNumbered();

private:
    QStringList m_pages; // text of each page, header and footer lines included
    QString bodyText() const;
};

void TestGuidePdf::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(GUIDE_PDF)), GUIDE_PDF);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral(PDFTOTEXT), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                QStringLiteral(GUIDE_PDF), QStringLiteral("-")});
    QVERIFY2(pdftotext.waitForFinished(60000), "pdftotext (poppler-utils) did not run");
    QCOMPARE(pdftotext.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pdftotext.exitCode(), 0);
    m_pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!m_pages.isEmpty() && m_pages.last().trimmed().isEmpty()) m_pages.removeLast();
    QVERIFY(m_pages.size() > 3);
}

// The text of the chapter pages without their running header and footer, so
// that a paragraph that runs onto the next page reads as one.
QString TestGuidePdf::bodyText() const
{
    QStringList kept;
    for (int i = 2; i < m_pages.size(); ++i) {
        for (const QString& line : m_pages[i].split(QLatin1Char('\n'))) {
            const QString l = line.trimmed();
            if (l == guide::runningHeader() || l == guide::pageFooter(i + 1, int(m_pages.size()))) continue;
            kept.append(l);
        }
    }
    return normalised(kept.join(QLatin1Char(' ')));
}

void TestGuidePdf::titlePageAndContents()
{
    const QString cover = normalised(m_pages[0]);
    QVERIFY2(cover.contains(QStringLiteral("Guida all'utilizzo del software")), qPrintable(cover));
    for (const guide::Topic& t : guide::topics())
        QVERIFY2(!cover.contains(t.paragraphs.first().left(30)),
                 qPrintable(t.title)); // a cover, not a chapter

    // The contents name every chapter and every topic, each with a page number
    // that lies within the guide.
    const QString contents = normalised(m_pages[1]);
    QVERIFY(contents.contains(QStringLiteral("Indice")));
    for (const guide::Chapter& c : guide::bookChapters()) {
        QVERIFY2(contents.contains(c.heading), qPrintable(c.heading));
        for (const guide::Topic* t : c.sections)
            QVERIFY2(contents.contains(t->title), qPrintable(t->title));
    }
    const QRegularExpression number(QStringLiteral("^\\d+$"));
    int numbers = 0;
    for (const QString& line : m_pages[1].split(QLatin1Char('\n'))) {
        if (!number.match(line.trimmed()).hasMatch()) continue;
        ++numbers;
        QVERIFY(line.toInt() >= 3 && line.toInt() <= m_pages.size());
    }
    QVERIFY(numbers >= 8);
}

void TestGuidePdf::everyTopicInChapterOrder()
{
    const QString body = bodyText();
    QList<const guide::Topic*> printed;
    qsizetype at = 0;
    for (const guide::Chapter& c : guide::bookChapters()) {
        for (const guide::Topic* t : c.sections) {
            printed.append(t);
            const qsizetype title = body.indexOf(normalised(t->title), at);
            QVERIFY2(title >= 0, qPrintable(QStringLiteral("title missing or out of order: ") + t->title));
            at = title + t->title.size();
            for (int i = 0; i < t->paragraphs.size(); ++i) {
                const QString p = normalised(t->paragraphs[i]);
                const qsizetype found = body.indexOf(p, at);
                QVERIFY2(found >= 0, qPrintable(QStringLiteral("%1 paragraph %2 missing or out of order: %3")
                                                    .arg(t->title)
                                                    .arg(i + 1)
                                                    .arg(p)));
                at = found + p.size();
            }
        }
    }
    // Every topic of the guide window is printed, and only once as a chapter
    // or section.
    QCOMPARE(printed.size(), guide::topics().size());
    for (const guide::Topic& t : guide::topics())
        QVERIFY2(printed.count(&t) == 1, qPrintable(t.title));
}

void TestGuidePdf::everyPageAfterTheFirstIsNumbered()
{
    const int count = int(m_pages.size());
    for (int i = 1; i < count; ++i) {
        const QStringList lines = m_pages[i].split(QLatin1Char('\n'));
        QVERIFY2(
            std::any_of(lines.begin(), lines.end(),
                        [&](const QString& l) { return l.trimmed() == guide::pageFooter(i + 1, count); }),
            qPrintable(QStringLiteral("page %1").arg(i + 1)));
    }
}

QTEST_GUILESS_MAIN(TestGuidePdf)
#include "test_guide_pdf.moc"
