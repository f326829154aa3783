#pragma once

#include "shell/WindowKinds.h"

class PictureButton;
class QLabel;
class QLineEdit;
class QTableView;
class Shape;
class SummaryGridModel;

// The register summary: every card of the open year's register whose
// registration date lies in a period, in a grid that can be exported. The
// register screen hands over the year file it has open.
class TfrmRiepProtocollo final : public Dialog {
    Q_OBJECT
public:
    TfrmRiepProtocollo(AppContext& ctx, QWidget* owner = nullptr, QString registerFile = QString());

    QWidget* panContainer = nullptr;
    Shape* shpSfondo = nullptr;
    Shape* sfoSez01 = nullptr;
    QLabel* lblCampo001 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtDataInizio = nullptr;
    QLineEdit* txtDataFine = nullptr;
    PictureButton* cmdTrova = nullptr;
    PictureButton* cmdEsporta = nullptr;
    PictureButton* cmdEsportaXlsx = nullptr;
    PictureButton* cmdGuida = nullptr;
    PictureButton* cmdEsci = nullptr;
    QTableView* grdRecords = nullptr;
    Shape* shpInfo = nullptr;
    QLabel* panInfo = nullptr;

    SummaryGridModel* grid() const { return m_grid; }

    void cmdTrovaClick();
    void cmdEsportaClick();
    void cmdEsportaXlsxClick();
    void cmdGuidaClick();
    void cmdEsciClick();

    static inline const QString kNoStart = QStringLiteral(
        "Attenzione: per visualizzare il riepilogo è necessario indicare la data di inizio intervallo.");
    static inline const QString kNoEnd = QStringLiteral(
        "Attenzione: per visualizzare il riepilogo è necessario indicare la data di fine intervallo.");
    static QString startMissingDay(const QString& start);
    static QString endMissingDay(const QString& end);
    static QString reversedPeriod(const QString& start, const QString& end);

protected:
    void formShow() override;

private:
    SummaryGridModel* m_grid = nullptr;
    QString m_registerFile;
};
