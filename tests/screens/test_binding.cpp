/*
 * Tests RecordBinding, which copies values between a record's bytes and the controls a screen
 * names after the layout's fields. Controls builds a bare widget holding one control per field, so
 * each test can pair a screen with a binding over the same layout. fill reads the controls into a
 * record and show writes a record back into them. The tests check the stored bytes: a length byte,
 * then single-byte text, with accented letters such as à and ì taking one byte each. They also
 * check that show leaves a radio or check box as it was when the stored text matches none of its
 * literals.
 */
#include "support/TestSupport.h"

#include "archives/ArchiveDefinition.h"
#include "screens/RecordBinding.h"
#include "storage/FieldCodec.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// A bare screen holding one control per field of a layout, as a record
// screen names them.
struct Controls {
    // The kind of control follows the field: a Choice field gets one radio button per option, with
    // the option's literal as its text and the option's name. A Flag field gets a check box. A
    // name starting with "lbl" gets a label, and any other field gets a line edit.
    explicit Controls(const RecordLayout& layout)
    {
        for (const FieldSpec& f : layout.fields()) {
            if (f.kind == FieldKind::Choice) {
                for (const ChoiceOption& o : f.options) {
                    auto* r = new QRadioButton(o.literal, &screen);
                    r->setObjectName(o.control);
                }
            } else if (f.kind == FieldKind::Flag) {
                new QCheckBox(&screen);
                // The box just made is the last QCheckBox child, so this names the new one.
                screen.findChildren<QCheckBox*>().last()->setObjectName(f.control);
            } else if (f.control.startsWith(QLatin1String("lbl"))) {
                auto* l = new QLabel(&screen);
                l->setObjectName(f.control);
            } else {
                auto* e = new QLineEdit(&screen);
                e->setObjectName(f.control);
            }
        }
    }
    // This returns null when no child of type T has that name, so a wrong name shows up as a crash
    // in the test rather than a failed compare.
    template <class T> T* get(const char* name) { return screen.findChild<T*>(QString::fromLatin1(name)); }
    QWidget screen;
};

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestBinding final : public QObject {
    Q_OBJECT
private slots:
    void fillAndShowRegister();
    void unknownChoiceLeavesRadios();
    void flagFieldBothWays();
    void flagBytesOnShow_data();
    void flagBytesOnShow();
    void fullWidthFieldIsKeptWhole();
    void missingControlsAreReported();
};

void TestBinding::fillAndShowRegister()
{
    Controls c(layouts::mailRegister());
    RecordBinding binding(layouts::mailRegister(), &c.screen);
    QVERIFY(binding.missingControls().isEmpty());
    // fill trims the spaces, so eight bytes are stored: the length 7, then "12/2026".
    c.get<QLineEdit>("txtNumero")->setText(QStringLiteral("  12/2026 "));
    c.get<QRadioButton>("optUscita")->setChecked(true);
    c.get<QLineEdit>("txtOggetto")->setText(QStringLiteral("Richiesta di città"));
    c.get<QLabel>("lblDesc02")->setText(QStringLiteral("Planimetria"));

    Record r(layouts::mailRegister());
    binding.fill(r);
    QCOMPARE(r.bytes().mid(0, 8), QByteArray("\x07"
                                             "12/2026"));
    // The choice field at offset 17 stores the literal of the checked option: length 9, then "In
    // uscita".
    QCOMPARE(r.bytes().mid(17, 10), QByteArray("\x09"
                                               "In uscita"));
    // "Richiesta di città" has 18 characters, hence the length byte 0x12, with à stored as the
    // single byte 0xE0.
    QCOMPARE(r.bytes().mid(323, 19), QByteArray("\x12Richiesta di citt\xE0"));
    QCOMPARE(r.text(QStringLiteral("lblDesc02")), QStringLiteral("Planimetria"));

    Controls other(layouts::mailRegister());
    // A second, untouched screen shows that show restores every control from the record alone.
    RecordBinding(layouts::mailRegister(), &other.screen).show(r);
    QCOMPARE(other.get<QLineEdit>("txtNumero")->text(), QStringLiteral("12/2026"));
    QVERIFY(other.get<QRadioButton>("optUscita")->isChecked());
    QVERIFY(!other.get<QRadioButton>("optEntrata")->isChecked());
    QCOMPARE(other.get<QLineEdit>("txtOggetto")->text(), QStringLiteral("Richiesta di città"));
    QCOMPARE(other.get<QLabel>("lblDesc02")->text(), QStringLiteral("Planimetria"));
}

void TestBinding::unknownChoiceLeavesRadios()
{
    Controls c(layouts::mailRegister());
    RecordBinding binding(layouts::mailRegister(), &c.screen);
    c.get<QRadioButton>("optInterna")->setChecked(true);
    Record r(layouts::mailRegister());
    r.setText(1, QStringLiteral("Raccomandata"));
    binding.show(r);
    // "Raccomandata" matches no option, so show leaves the earlier choice checked.
    QVERIFY(c.get<QRadioButton>("optInterna")->isChecked());
    // No button selected stores an empty type.
    selectRadio({c.get<QRadioButton>("optEntrata"), c.get<QRadioButton>("optUscita"),
                 c.get<QRadioButton>("optInterna")},
                nullptr);
    QVERIFY(!c.get<QRadioButton>("optInterna")->isChecked());
    binding.fill(r);
    // The first byte of the choice field is its length, and 0 means an empty type.
    QCOMPARE(int(r.bytes()[17]), 0);
}

void TestBinding::flagFieldBothWays()
{
    Controls c(layouts::deeds());
    RecordBinding binding(layouts::deeds(), &c.screen);
    auto* box = c.get<QCheckBox>("chkDaRegistrare");
    Record r(layouts::deeds());
    box->setChecked(true);
    binding.fill(r);
    // A ticked box stores "Sì" as 0x02, 'S', 0xEC, and an unticked one stores "No".
    QCOMPARE(r.bytes().mid(2268, 3), QByteArray("\x02S\xEC"));
    box->setChecked(false);
    binding.fill(r);
    QCOMPARE(r.bytes().mid(2268, 3), QByteArray("\x02No"));

    box->setChecked(true);
    QByteArray zeros(3, '\0');
    // Zeroing the length and the two text bytes leaves a value matching neither literal.
    r.bytes().replace(2268, 3, zeros);
    binding.show(r);
    QVERIFY(box->isChecked()); // neither literal: left as it was
    r.setText(QStringLiteral("chkDaRegistrare"), QStringLiteral("No"));
    binding.show(r);
    QVERIFY(!box->isChecked());
}

// Only the exact bytes of "Sì" and "No" move the box; any other spelling of
// the flag, the accented letter included, leaves it as the last card left it.
void TestBinding::flagBytesOnShow_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("fromUnticked"); // 1 ticked, 0 unticked
    // This is the expected state after show when the box was ticked beforehand. A value matching
    // neither literal keeps the earlier state, so such rows read 0 then 1.
    QTest::addColumn<int>("fromTicked");
    QTest::newRow("Sì") << QByteArray("\x02S\xEC", 3) << 1 << 1;
    QTest::newRow("No") << QByteArray("\x02No", 3) << 0 << 0;
    QTest::newRow("Si without accent") << QByteArray("\x02Si", 3) << 0 << 1;
    QTest::newRow("lower-case sì") << QByteArray("\x02s\xEC", 3) << 0 << 1;
    QTest::newRow("ì in UTF-8, cut to the width") << QByteArray("\x03S\xC3\xAC", 4) << 0 << 1;
    QTest::newRow("ì as a grave accent apart") << QByteArray("\x02S`", 3) << 0 << 1;
    QTest::newRow("upper-case NO") << QByteArray("\x02NO", 3) << 0 << 1;
    QTest::newRow("empty") << QByteArray("\x00", 1) << 0 << 1;
}

void TestBinding::flagBytesOnShow()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, fromUnticked);
    QFETCH(int, fromTicked);
    // Both layouts are tried, and the flag's offset comes from the name of the check box found on
    // each screen.
    for (const RecordLayout* layout : {&layouts::deeds(), &layouts::documents()}) {
        Controls c(*layout);
        RecordBinding binding(*layout, &c.screen);
        auto* box = c.screen.findChild<QCheckBox*>();
        const int offset = layout->offset(layout->indexOf(box->objectName()));
        Record r(*layout);
        // The stored bytes, length byte included, overwrite the start of the flag field.
        r.bytes().replace(offset, stored.size(), stored);
        for (const auto& [before, after] : {std::pair{false, fromUnticked}, std::pair{true, fromTicked}}) {
            box->setChecked(before);
            binding.show(r);
            QCOMPARE(int(box->isChecked()), after);
        }
    }
}

void TestBinding::fullWidthFieldIsKeptWhole()
{
    Controls c(layouts::documents());
    RecordBinding binding(layouts::documents(), &c.screen);
    // The expected text is the first 250 characters, so the three extra ones are dropped by fill
    // while the 250 come back whole.
    const QString subject(250, QLatin1Char('x'));
    c.get<QLineEdit>("txtOggetto")->setText(subject + QStringLiteral("yyy"));
    Record r(layouts::documents());
    binding.fill(r);
    c.get<QLineEdit>("txtOggetto")->clear();
    binding.show(r);
    QCOMPARE(c.get<QLineEdit>("txtOggetto")->text(), subject);
}

void TestBinding::missingControlsAreReported()
{
    QWidget empty;
    RecordBinding binding(layouts::deeds(), &empty);
    // With no controls on the screen, every field of the layout is reported as missing.
    QCOMPARE(binding.missingControls().size(), layouts::deeds().fieldCount());
    Record r(layouts::deeds());
    binding.fill(r); // nothing to read: every field empty, the flag "No"
    QCOMPARE(r.text(QStringLiteral("chkDaRegistrare")), QStringLiteral("No"));
}

// QTEST_MAIN creates the application object that the widgets need before the tests run.
QTEST_MAIN(TestBinding)
#include "test_binding.moc"
