#pragma once

#include "IntegrityCheck.h"
#include "shell/WindowKinds.h"

#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The check of the archives: runs the integrity check of every archive and
// register year when it opens and shows the report, which it can print. It
// changes nothing; the one repair it offers, cutting the incomplete tails of
// the archives after keeping a copy of their bytes, runs only after a question.
class TfrmVerifica final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmVerifica(AppContext& ctx, QWidget* owner = nullptr);

    // Prints the report's lines under a title; given by the opener, which
    // knows the report engine. Stampa is disabled without it.
    using LinePrinter = std::function<void(QWidget* owner, const QString& title, const QStringList& lines)>;
    void setPrinter(LinePrinter printer);

    static inline const QString kPrintTitle = QStringLiteral("Verifica degli archivi");

    QLabel* lblEsito;
    QPlainTextEdit* txtRapporto;
    QPushButton* btnStampa;
    QPushButton* btnRipara;
    QPushButton* btnChiudi;

    const integrity::Report& report() const { return m_report; }
    // The report as printed: long lines broken at blanks to fit the page.
    QStringList printLines() const;

    void btnStampaClick();
    void btnRiparaClick();
    void btnChiudiClick();

private:
    void check();
    QList<const integrity::ArchiveReport*> damagedTails() const;

    integrity::Report m_report;
    LinePrinter m_print;
};
