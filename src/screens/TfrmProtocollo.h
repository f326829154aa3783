#pragma once

#include "RecordScreen.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// The card screen of the mail register: the cards of one year's register
// file, numbered progressively by New, with the office and the operator
// remembered from one run to the next.
class TfrmProtocollo final : public RecordScreen {
    Q_OBJECT
public:
    explicit TfrmProtocollo(AppContext& ctx);

    PictureButton* cmdRiepilogo = nullptr;
    PictureButton* cmdNumerazione = nullptr;
    PictureButton* imgCancella01 = nullptr;

    QWidget* panTipo = nullptr;
    QRadioButton* optEntrata = nullptr;
    QRadioButton* optUscita = nullptr;
    QRadioButton* optInterna = nullptr;

    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtDataReg = nullptr;
    QLineEdit* txtUfficio = nullptr;
    QLineEdit* txtOperatore = nullptr;
    QLineEdit* txtCategoria = nullptr;
    QLineEdit* txtCollocazione = nullptr;
    QLineEdit* txtOggetto = nullptr;
    QLineEdit* txtDataSpe = nullptr;
    QLineEdit* txtDataRic = nullptr;
    QLineEdit* txtFormato = nullptr;
    QLineEdit* txtPagine = nullptr;
    QLineEdit* txtRiferimenti = nullptr;
    QLineEdit* txtNote = nullptr;
    QLineEdit* txtMittente = nullptr;
    QLineEdit* txtRecapitoMit = nullptr;
    QLineEdit* txtDestinatario = nullptr;
    QLineEdit* txtRecapitoDes = nullptr;

    // The year's register file, set by the year selection; every archive
    // action of the register works on it.
    QLabel* lblFile = nullptr;
    // The numbering values read at each New.
    QLabel* lblInizio = nullptr;
    QLabel* lblSolare = nullptr;

    QString archivePath() const override;
    // Works on the register of `year` from now on: its file in lblFile, the
    // caption and the title naming the year.
    void openYear(const QString& year);
    // The year file as the search, the summary and the export get it: the
    // name in lblFile, trimmed.
    QString registerFile() const;

    // Keeps the office and the operator.
    void clearCard() override;

    void cmdNuovoClick() override;
    void cmdRiepilogoClick();
    void cmdNumerazioneClick();

    static inline const QString kSettingsNotSaved = QStringLiteral(
        "Attenzione: non è stato possibile memorizzare l'ufficio e l'operatore nel file delle "
        "impostazioni.\n\n"
        "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

protected:
    // The number New proposed is given anew at Save when other cards came first.
    cardsave::Numbering saveNumbering() const override;
    void formShow() override;
    void formClose() override;

private:
    void buildToolbar();
    void buildCard();

    QLabel* m_lblTitolo = nullptr;
    QString m_proposedNumber; // what the last New put into txtNumero
};
