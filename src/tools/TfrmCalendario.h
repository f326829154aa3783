#pragma once

#include "shell/WindowKinds.h"

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

// The month calendar that fills the calendar date fields of the card
// screens. It opens on today; Importa writes the chosen date into the field
// that its caller tag names and closes.
class TfrmCalendario final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmCalendario(AppContext& ctx, QWidget* owner = nullptr);

    QLabel* lblCampo001 = nullptr;
    QCalendarWidget* calAppuntamenti = nullptr;
    QPushButton* btnImportaData = nullptr;
    QPushButton* btnAnnulla = nullptr;

    void btnImportaDataClick();
    void btnAnnullaClick();

    // The field that a caller tag names, on the card screen created at
    // start-up; null for a tag that names none.
    QLineEdit* targetOf(const QString& tag) const;

    // The tags, in the order Importa compares them.
    static const QStringList& tags();
};
