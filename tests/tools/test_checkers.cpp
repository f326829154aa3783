// The tax-code and VAT-number rules, checked against codes and numbers made
// here by independent formulations of the published rules.

#include "tools/TaxCode.h"
#include "tools/VatNumber.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {

// ---- Tax codes ------------------------------------------------------------

// The published rule restated: a digit d counts as the letter A+d in both
// positions; in even positions a letter is worth its place in the alphabet,
// in odd positions its place in this string.
const QString kOddOrder = QStringLiteral("BAKPLCQDREVOSFTGUHMINJWZYX");

int letterIndex(QChar c)
{
    if (c.isDigit()) return c.unicode() - u'0';
    return c.unicode() - u'A';
}

QChar referenceCheck(const QString& first15)
{
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar letter(u'A' + letterIndex(first15[i]));
        sum += (i % 2 == 0) ? int(kOddOrder.indexOf(letter)) : letterIndex(first15[i]);
    }
    return QChar(u'A' + sum % 26);
}

// The letters that stand for the digits 0 to 9 when codes coincide.
const QString kSubstitutes = QStringLiteral("LMNPQRSTUV");
// The positions (0-based) of the digits that may be substituted, right first.
constexpr int kDigitPositions[] = {14, 13, 12, 10, 9, 7, 6};

QChar pick(QRandomGenerator& rng, const QString& from)
{
    return from[int(rng.bounded(quint32(from.size())))];
}

// A code of a person as the office would issue it: surname and name letters,
// year, month letter, day (plus 40 for women), place, check character.
QString makeTaxCode(QRandomGenerator& rng)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QString consonants = QStringLiteral("BCDFGHJKLMNPQRSTVWXZ");
    const QString months = QStringLiteral("ABCDEHLMPRST");
    QString c;
    for (int i = 0; i < 6; ++i)
        c += pick(rng, i % 3 == 1 && rng.bounded(2) ? letters : consonants);
    c += QStringLiteral("%1").arg(rng.bounded(100), 2, 10, QLatin1Char('0'));
    c += pick(rng, months);
    const int day = 1 + int(rng.bounded(31)) + (rng.bounded(2) ? 40 : 0);
    c += QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    c += pick(rng, QStringLiteral("ABCDEFGHILMZ"));
    c += QStringLiteral("%1").arg(rng.bounded(1000), 3, 10, QLatin1Char('0'));
    return c + referenceCheck(c);
}

QList<QString> taxCodes()
{
    QRandomGenerator rng(20261212);
    QList<QString> out;
    for (int i = 0; i < 4000; ++i)
        out.append(makeTaxCode(rng));
    return out;
}

// ---- VAT numbers ----------------------------------------------------------

// The published check digit is the Luhn digit: the whole number, read from
// the right with every second digit doubled (digits of the double added),
// sums to a multiple of ten.
bool luhnValid(const QString& digits)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        int d = digits[digits.size() - 1 - i].unicode() - u'0';
        if (i % 2 == 1) {
            d *= 2;
            d = d / 10 + d % 10;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

QString withLuhnDigit(const QString& ten)
{
    for (int d = 0; d <= 9; ++d) {
        const QString n = ten + QChar(u'0' + d);
        if (luhnValid(n)) return n;
    }
    return {};
}

QString makeVatNumber(QRandomGenerator& rng, const QString& office)
{
    QString ten = QStringLiteral("%1").arg(rng.bounded(10000000), 7, 10, QLatin1Char('0')) + office;
    return withLuhnDigit(ten);
}

} // namespace

class TestCheckers final : public QObject {
    Q_OBJECT
private slots:
    void taxCodesValidAndLastCharacterChanged();
    void taxCodeSubstitutedDigits();
    void taxCodeOtherInput_data();
    void taxCodeOtherInput();
    void taxCodeCharactersOutsideTheTables();

    void vatNumbersValidAndLastDigitChanged();
    void vatNumberOtherInput_data();
    void vatNumberOtherInput();
    void officeTable();
};

void TestCheckers::taxCodesValidAndLastCharacterChanged()
{
    const QList<QString> codes = taxCodes();
    QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
    for (const QString& code : codes) {
        QCOMPARE(taxcode::checkCharacter(code).value_or(QChar()), code[15]);
        QVERIFY2(taxcode::check(code) == taxcode::Verdict::Valid, qPrintable(code));
        QVERIFY2(taxcode::check(code.toLower()) == taxcode::Verdict::Valid, qPrintable(code));
        for (char16_t other = u'A'; other <= u'Z'; ++other) {
            if (other == code[15]) continue;
            QString changed = code;
            changed[15] = QChar(other);
            QVERIFY2(taxcode::check(changed) == taxcode::Verdict::Wrong, qPrintable(changed));
        }
        // A digit in the last place is never a check character.
        QVERIFY(taxcode::check(code.left(15) + QLatin1Char('0')) == taxcode::Verdict::Wrong);
    }
}

void TestCheckers::taxCodeSubstitutedDigits()
{
    // Where two people's codes coincide the office replaces digits, from the
    // right, by L M N P Q R S T U V, and computes the check character anew.
    int tried = 0;
    for (const QString& code : taxCodes()) {
        QString c = code.left(15);
        for (int position : kDigitPositions) {
            c[position] = kSubstitutes[c[position].unicode() - u'0'];
            const QString substituted = c + referenceCheck(c);
            QVERIFY2(taxcode::check(substituted) == taxcode::Verdict::Valid, qPrintable(substituted));
            QVERIFY(taxcode::check(substituted.toLower()) == taxcode::Verdict::Valid);
            // The original check character no longer fits, unless by chance.
            if (code[15] != substituted[15]) QVERIFY(taxcode::check(c + code[15]) == taxcode::Verdict::Wrong);
            ++tried;
        }
    }
    QCOMPARE(tried, 4000 * 7);
}

void TestCheckers::taxCodeOtherInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("verdict");
    const QString valid = taxCodes().first();
    const int len = int(taxcode::Verdict::WrongLength);
    const int ok = int(taxcode::Verdict::Valid);
    const int wrong = int(taxcode::Verdict::Wrong);

    QTest::newRow("empty") << QString() << len;
    QTest::newRow("15 characters") << valid.left(15) << len;
    QTest::newRow("17 characters") << valid + QLatin1Char('A') << len;
    // The checker does not trim: the dialog's field trims as it is typed.
    QTest::newRow("leading blank") << QLatin1Char(' ') + valid.left(15) << wrong;
    QTest::newRow("trailing blank, 17") << valid + QLatin1Char(' ') << len;
    QTest::newRow("mixed case") << valid.left(8).toLower() + valid.mid(8) << ok;
    // Only the length and the check character are tested.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNO");
    QTest::newRow("letters where digits belong") << letters + referenceCheck(letters) << ok;
    const QString digits = QStringLiteral("012345678901234");
    QTest::newRow("digits where letters belong") << digits + referenceCheck(digits) << ok;
    // The seven characters between 9 and A are worth nothing in either table.
    QString punctuated = valid.left(15);
    punctuated[3] = QLatin1Char(':');
    punctuated[4] = QLatin1Char('@');
    QString asZero = punctuated;
    asZero[3] = QLatin1Char('A'); // even position: A is worth 0
    asZero[4] = QLatin1Char('B'); // odd position: B is worth 0
    QTest::newRow("colon and at sign") << punctuated + referenceCheck(asZero) << ok;
}

void TestCheckers::taxCodeOtherInput()
{
    QFETCH(QString, text);
    QFETCH(int, verdict);
    QCOMPARE(int(taxcode::check(text)), verdict);
}

void TestCheckers::taxCodeCharactersOutsideTheTables()
{
    // Accented letters, a blank inside, a dash: whatever the 16th character,
    // the code is wrong, even where the character counted as 0 would fit.
    QRandomGenerator rng(7);
    const QString strangers = QString::fromUtf8("ÈÀÒÙÌÉèàòùì -/.*");
    int cases = 0;
    for (const QString& code : taxCodes().mid(0, 500)) {
        for (QChar stranger : strangers) {
            QString c = code.left(15);
            const int at = int(rng.bounded(15));
            c[at] = stranger;
            QVERIFY(!taxcode::checkCharacter(c));
            for (char16_t last = u'A'; last <= u'Z'; ++last)
                QVERIFY2(taxcode::check(c + QChar(last)) == taxcode::Verdict::Wrong, qPrintable(c));
            ++cases;
        }
    }
    QCOMPARE(cases, 500 * int(strangers.size()));
}

void TestCheckers::vatNumbersValidAndLastDigitChanged()
{
    QRandomGenerator rng(1212);
    int count = 0;
    for (int office = 0; office < 1000; office += 1) {
        for (int k = 0; k < 5; ++k) {
            const QString number =
                makeVatNumber(rng, QStringLiteral("%1").arg(office, 3, 10, QLatin1Char('0')));
            QVERIFY2(vatnumber::checkDigitFits(number), qPrintable(number));
            for (char16_t d = u'0'; d <= u'9'; ++d) {
                if (d == number[10]) continue;
                QString changed = number;
                changed[10] = QChar(d);
                QVERIFY2(!vatnumber::checkDigitFits(changed), qPrintable(changed));
            }
            ++count;
        }
    }
    QCOMPARE(count, 5000);
}

void TestCheckers::vatNumberOtherInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("eleven zeros") << QStringLiteral("00000000000") << true;
    QTest::newRow("ten digits") << QStringLiteral("0000000000") << false;
    QTest::newRow("twelve digits") << QStringLiteral("000000000000") << false;
    QTest::newRow("empty") << QString() << false;
    // Ten digits that sum as a Luhn number once the letter is ignored.
    QTest::newRow("letter in place of a zero") << QStringLiteral("0000O000000") << false;
    QTest::newRow("blank in place of a zero") << QStringLiteral("00000 00000") << false;
    QTest::newRow("fullwidth digits") << QString::fromUtf8("０００００００００００") << false;
    QTest::newRow("letter as check digit") << QStringLiteral("0000000000A") << false;
}

void TestCheckers::vatNumberOtherInput()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QCOMPARE(vatnumber::checkDigitFits(text), fits);
}

void TestCheckers::officeTable()
{
    QSet<QString> named;
    for (int code = 0; code < 1000; ++code) {
        const QString c = QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
        if (!vatnumber::officeName(c).isEmpty()) named.insert(c);
    }
    QCOMPARE(named.size(), 104);
    for (int code = 1; code <= 102; ++code)
        QVERIFY(named.contains(QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'))));
    QVERIFY(named.contains(QStringLiteral("120")));
    QVERIFY(named.contains(QStringLiteral("121")));

    const struct {
        const char* code;
        const char* name;
    } rows[] = {
        {"001", "Torino"},
        {"040", "Forlì"},
        {"058", "Roma 1"},
        {"080", "Reggio Calabria"},
        {"096", "Monza (Milano 2)"},
        {"099", "Chiavari (Genova 2)"},
        {"101", "Bologna 2"},
        {"102", "Napoli 2"},
        {"120", "Bologna 2"},
        {"121", "Napoli 2"},
        {"000", ""},
        {"103", ""},
        {"110", ""},
        {"58", ""},
        {"0580", ""},
    };
    for (const auto& r : rows)
        QCOMPARE(vatnumber::officeName(QString::fromLatin1(r.code)), QString::fromUtf8(r.name));
    // The code is the 8th to 10th character of the number.
    QCOMPARE(vatnumber::officeCode(QStringLiteral("12345670589")), QStringLiteral("058"));
}

QTEST_APPLESS_MAIN(TestCheckers)
#include "test_checkers.moc"
