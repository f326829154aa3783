/*
 * Checks the numbering helpers without a running application: parsing the stored first number,
 * normalising what the dialog field holds, deciding the year suffix and building the protocol
 * number from the first number and the card count. Each `_data` slot feeds rows to its test slot
 * through `QFETCH`. The `protocolNumber` test parses the first number with `firstNumberValue`
 * before building anything, so a row whose text does not parse fails before the number is
 * compared.
 */
#include "screens/Numbering.h"

#include <QTest>

using namespace numbering;

class TestNumbering final : public QObject {
    Q_OBJECT
private slots:
    void protocolNumber_data();
    void protocolNumber();
    void firstNumberValue_data();
    void firstNumberValue();
    void normalisedFirstNumber_data();
    void normalisedFirstNumber();
    void yearSuffixAndYearText();
};

void TestNumbering::protocolNumber_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("expected");
    // The number is the first number plus the card count. With first 1 and two stored cards the
    // next is 3; with the suffix on, 100 and four cards give 104/2026.
    QTest::newRow("default, empty register") << "1"
                                             << "" << 0 << "1";
    QTest::newRow("default, two cards") << "1"
                                        << "" << 2 << "3";
    QTest::newRow("first 50 shifts the sequence") << "50"
                                                  << "No" << 0 << "50";
    QTest::newRow("first 0") << "0"
                             << "" << 0 << "0";
    QTest::newRow("first 100, four cards, year") << "100"
                                                 << "Sì" << 4 << "104/2026";
    // Both the first number and the suffix are trimmed before use, so " 7 " with one card gives 8,
    // and " Sì " turns the year on.
    QTest::newRow("suffix trimmed") << " 7 "
                                    << " Sì " << 1 << "8/2026";
    // Only the accented, capitalised Sì turns the suffix on; Si, SI and sì all leave the plain
    // number.
    QTest::newRow("Si without accent") << "1"
                                       << "Si" << 0 << "1";
    QTest::newRow("SI upper case") << "1"
                                   << "SI" << 0 << "1";
    QTest::newRow("lower-case sì") << "1"
                                   << "sì" << 0 << "1";
    QTest::newRow("leading zeros") << "007"
                                   << "" << 3 << "10";
}

void TestNumbering::protocolNumber()
{
    QFETCH(QString, first);
    QFETCH(QString, suffix);
    QFETCH(int, cards);
    QFETCH(QString, expected);
    const std::optional<int> value = numbering::firstNumberValue(first);
    QVERIFY(value.has_value());
    // The year is passed in as 2026 rather than read from a clock, so the expected texts are
    // fixed.
    QCOMPARE(numbering::protocolNumber(*value, cards, yearSuffixOn(suffix), 2026), expected);
}

void TestNumbering::firstNumberValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "25" << true << 25;
    QTest::newRow("blanks around") << "\t 25  " << true << 25;
    QTest::newRow("signed") << "-3" << true << -3;
    // The accepted range is that of int: 2147483647 parses, and one more is rejected rather than
    // wrapped.
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("many leading zeros") << "000000000000042" << true << 42;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("decimal comma") << "1,5" << false << 0;
    QTest::newRow("inner blank") << "1 0" << false << 0;
    QTest::newRow("sign alone") << "+" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // Only ASCII digits count; Arabic-Indic digits are refused.
    QTest::newRow("non-ASCII digits") << "\u0661\u0662" << false << 0;
}

void TestNumbering::firstNumberValue()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::optional<int> got = numbering::firstNumberValue(text);
    QCOMPARE(got.has_value(), valid);
    // The value is compared only when parsing succeeded; invalid rows carry 0 as a placeholder.
    if (valid) QCOMPARE(*got, value);
}

void TestNumbering::normalisedFirstNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("leading zeros") << "007"
                                   << "7";
    QTest::newRow("five digits") << "00025"
                                 << "25";
    QTest::newRow("zero stays") << "0"
                                << "0";
    QTest::newRow("zeros") << "000"
                           << "0";
    // Empty, blank or unparsable text becomes 1.
    QTest::newRow("empty") << ""
                           << "1";
    QTest::newRow("blanks") << "   "
                            << "1";
    QTest::newRow("not a number") << "abc"
                                  << "1";
    // A comma is the decimal separator and halves round upward: 2,5 gives 3 but -2,5 gives -2, and
    // -0,4 gives 0.
    QTest::newRow("half goes up") << "2,5"
                                  << "3";
    QTest::newRow("below half") << "2,49"
                                << "2";
    QTest::newRow("just above half") << "2,5001"
                                     << "3";
    QTest::newRow("negative half goes up") << "-2,5"
                                           << "-2";
    QTest::newRow("negative above half") << "-2,51"
                                         << "-3";
    QTest::newRow("negative to zero") << "-0,4"
                                      << "0";
    QTest::newRow("fraction only") << ",7"
                                   << "1";
    // A point is not taken as a separator, so 2.5 is unreadable and becomes 1, as does text with
    // two commas.
    QTest::newRow("decimal point is not the separator") << "2.5"
                                                        << "1";
    QTest::newRow("two commas") << "1,2,3"
                                << "1";
    QTest::newRow("largest field value") << "99999"
                                         << "99999";
}

void TestNumbering::normalisedFirstNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(numbering::normalisedFirstNumber(text), expected);
}

void TestNumbering::yearSuffixAndYearText()
{
    // ANNO, the text the register screen's label starts with, does not turn the suffix on.
    QVERIFY(yearSuffixOn(QStringLiteral("Sì")));
    QVERIFY(!yearSuffixOn(QStringLiteral("No")));
    QVERIFY(!yearSuffixOn(QString()));
    QVERIFY(!yearSuffixOn(QStringLiteral("ANNO")));

    QVERIFY(isYearText(QStringLiteral("2026")));
    QVERIFY(isYearText(QStringLiteral("0000")));
    // A year is exactly four ASCII digits. The list refuses a path-like text, inner and leading
    // blanks, and a letter O in place of a zero.
    for (const char* bad : {"202", "20266", "../x", "20 6", " 2026", "2O26", ""})
        QVERIFY2(!isYearText(QString::fromLatin1(bad)), bad);
    QVERIFY(!isYearText(QStringLiteral("２０２６"))); // full-width digits
}

// No application object is created, since these helpers need no widgets.
QTEST_APPLESS_MAIN(TestNumbering)
#include "test_numbering.moc"
