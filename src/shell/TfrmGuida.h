#pragma once

#include "shell/WindowKinds.h"

class LinkLabel;
class PictureButton;
class ProgramFolder;
class QPlainTextEdit;
class QPushButton;

// The guide window: one topic of the guide, and the way to the whole user
// guide in PDF form.
class TfrmGuida final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmGuida(AppContext& ctx, QWidget* owner = nullptr);

    // Opens the guide window on the topic with this title, modally, owned by
    // `owner`.
    static void showTopic(AppContext& ctx, QWidget* owner, const QString& title);

    // Puts the topic's title and paragraphs on the window.
    void setTopic(const QString& title);

    // The text handed to the shell to open the user guide: its path in the
    // folder the program was installed in, in double quotes so that blanks in
    // the path survive.
    static QString pdfTarget(const ProgramFolder& folder);
    static inline const QString kGuideFile = QStringLiteral("Guida.pdf");

    QLabel* lblTitolo;
    QPlainTextEdit* txtGuida;
    PictureButton* imgPDF;
    LinkLabel* lnkWeb;
    QPushButton* btnChiudi;

    void lnkWebClick();
    void btnChiudiClick();

protected:
    void paintEvent(QPaintEvent* event) override;
};
