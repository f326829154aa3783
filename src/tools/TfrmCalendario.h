#pragma once

#include "shell/WindowKinds.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The month calendar that fills the calendar date fields of the card
// screens. It opens on today; Importa keeps the chosen date and closes, when
// the caller tag is one of the calendar fields' tags, and the date field that
// opened the calendar shows the date.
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

    // The date Importa closed the calendar with; null until then.
    QDate chosenDate() const { return m_chosen; }

    // The tags, in the order Importa compares them.
    static const QStringList& tags();

private:
    QDate m_chosen;
};
