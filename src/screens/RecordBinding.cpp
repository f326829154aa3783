/*
 * Connects a record layout to named widgets on a screen. The constructor looks up the control of
 * each field once, with one control per option for a choice, and records the names it cannot find.
 * fill() then copies the widget states into a Record, and show() copies a Record back into the
 * widgets. Both walk the fields by index, so m_controls[i] always belongs to field i. Missing
 * controls stay in the lists as null entries and are skipped in both directions.
 */
#include "RecordBinding.h"

#include "storage/FieldCodec.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QString textOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    // Any other kind of widget reads as empty text.
    return {};
}

void setTextOf(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
}

} // namespace

void selectRadio(const QList<QWidget*>& group, QWidget* checked)
{
    for (QWidget* w : group) {
        auto* radio = qobject_cast<QRadioButton*>(w);
        // Null entries and controls that are not radio buttons are skipped.
        if (!radio) continue;
        // Auto-exclusive buttons cannot all be unchecked; lift it meanwhile.
        const bool exclusive = radio->autoExclusive();
        radio->setAutoExclusive(false);
        radio->setChecked(w == checked);
        // The earlier exclusivity is put back, so the group behaves for the user as it did before.
        radio->setAutoExclusive(exclusive);
    }
}

RecordBinding::RecordBinding(const RecordLayout& layout, QWidget* screen) : m_layout(layout)
{
    auto find = [&](const QString& name) -> QWidget* {
        QWidget* w = screen->findChild<QWidget*>(name);
        // The name is recorded, but the null is still appended, which keeps the indices of options
        // and fields aligned.
        if (!w) m_missing.append(name);
        return w;
    };
    for (const FieldSpec& f : layout.fields()) {
        QList<QWidget*> controls;
        if (f.kind == FieldKind::Choice) {
            for (const ChoiceOption& o : f.options)
                controls.append(find(o.control));
        } else {
            controls.append(find(f.control));
        }
        m_controls.append(controls);
    }
}

QStringList RecordBinding::missingControls() const
{
    return m_missing;
}

void RecordBinding::fill(Record& record) const
{
    for (int i = 0; i < m_layout.fieldCount(); ++i) {
        const FieldSpec& f = m_layout.field(i);
        const QList<QWidget*>& controls = m_controls[i];
        switch (f.kind) {
        case FieldKind::Text:
            // A missing control writes an empty text instead of keeping what the record held.
            record.setText(i, controls[0] ? textOf(controls[0]) : QString());
            break;
        case FieldKind::Flag: {
            auto* box = qobject_cast<QCheckBox*>(controls[0]);
            // A missing control, or one that is not a check box, writes the unticked flag.
            record.setText(i, field::toFlag(box && box->isChecked()));
            break;
        }
        case FieldKind::Choice: {
            QString literal;
            for (int o = 0; o < f.options.size(); ++o) {
                auto* radio = qobject_cast<QRadioButton*>(controls[o]);
                // If several buttons are checked, the last in option order wins. If none is
                // checked, the literal stays empty.
                if (radio && radio->isChecked()) literal = f.options[o].literal;
            }
            record.setText(i, literal);
            break;
        }
        }
    }
}

void RecordBinding::show(const Record& record) const
{
    for (int i = 0; i < m_layout.fieldCount(); ++i) {
        const FieldSpec& f = m_layout.field(i);
        const QList<QWidget*>& controls = m_controls[i];
        const QString value = record.text(i);
        switch (f.kind) {
        case FieldKind::Text:
            if (controls[0]) setTextOf(controls[0], value);
            break;
        case FieldKind::Flag:
            if (auto* box = qobject_cast<QCheckBox*>(controls[0])) {
                // A value that is no flag literal leaves the box as it was.
                if (const auto ticked = field::fromFlag(value)) box->setChecked(*ticked);
            }
            break;
        case FieldKind::Choice:
            for (int o = 0; o < f.options.size(); ++o) {
                // Only an exact literal match selects; it checks that button and unchecks the rest
                // of the group.
                if (f.options[o].literal == value) selectRadio(controls, controls[o]);
            }
            break;
        }
    }
}
