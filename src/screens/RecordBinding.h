#pragma once

#include "storage/RecordLayout.h"

#include <QList>
#include <QStringList>

class QWidget;

// Ties a record layout to the controls of a record screen, found by their
// names: edits and hidden labels for text fields, a check box for a flag, a
// group of radio buttons for a choice. The one table drives both directions.
class RecordBinding final {
public:
    RecordBinding(const RecordLayout& layout, QWidget* screen);

    // Fills every field of `record` from the controls, in layout order:
    // trimmed, Windows-1252, cut to width; flags "Sì"/"No"; the choice from the
    // selected radio button (empty when none is).
    void fill(Record& record) const;

    // Shows `record` in the controls. A flag or choice that holds none of its
    // literals leaves its controls as they were.
    void show(const Record& record) const;

    // Controls the layout names that the screen does not have.
    QStringList missingControls() const;

private:
    const RecordLayout& m_layout;
    QList<QList<QWidget*>> m_controls; // per field: one control, or one per choice option
    QStringList m_missing;
};

// Checks exactly one radio button of a group, or none when `checked` is null.
void selectRadio(const QList<QWidget*>& group, QWidget* checked);
