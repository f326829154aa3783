/*
 * Builds the guide dialog: a title, a read-only text with the chosen topic, a close button and a
 * PDF link whose icon and label both open the installed user guide. showTopic opens it through
 * openDialog and fills it with setTopic.
 */
#include "TfrmGuida.h"

#include "GuideTopics.h"
#include "OpenFile.h"
#include "ScreenConventions.h"
#include "Widgets.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmGuida::TfrmGuida(AppContext& ctx, QWidget* owner)
    : Dialog(ctx, owner, QStringLiteral("frmGuida"), QString::fromUtf8(" Guida all'utilizzo del software"),
             QSize(670, 572))
{
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setFont(makeFont(QStringLiteral("Verdana"), 12));
    btnChiudi->setGeometry(487, 514, 161, 41);
    btnChiudi->setAccessibleName(QStringLiteral("Chiudi la guida"));
    // As the dialog's default button, Chiudi is pressed by Enter.
    btnChiudi->setDefault(true);

    auto* frame = new Shape(QStringLiteral("shpLogo"), this, Qt::white, QColor(), QColor(0xFFFFE4C4u));
    frame->setGeometry(36, 14, 598, 80);
    auto* logo = new Picture(QStringLiteral("imgLogo"), QStringLiteral(":/logos/guida.svg"), this);
    logo->setGeometry(41, 19, 587, 69);

    lblTitolo = new QLabel(QStringLiteral("Argomento della guida."), this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setFont(makeFont(QStringLiteral("Arial"), 16, true));
    QPalette crimson = lblTitolo->palette();
    crimson.setColor(QPalette::WindowText, QColor(0xFFDC143Cu));
    lblTitolo->setPalette(crimson);
    lblTitolo->setGeometry(23, 104, 625, 30);

    txtGuida = new QPlainTextEdit(this);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setFont(makeFont(QStringLiteral("Verdana"), 12, true));
    txtGuida->setGeometry(23, 142, 625, 350);
    txtGuida->document()->setDocumentMargin(8);
    // The text area is named by the topic title for screen readers; setTopic keeps the two in
    // step.
    txtGuida->setAccessibleName(lblTitolo->text());
    lblTitolo->setBuddy(txtGuida);

    imgPDF = new PictureButton(QStringLiteral("imgPDF"), QStringLiteral(":/icons/pdf.svg"),
                               QStringLiteral("Apri la guida completa in formato PDF"), this);
    imgPDF->setGeometry(23, 521, 27, 27);
    imgPDF->setToolTip(imgPDF->accessibleName());
    lnkWeb = new LinkLabel(QStringLiteral("lnkWeb"), QStringLiteral("Visualizza guida in formato PDF"), this);
    lnkWeb->move(58, 523);
    lnkWeb->addPartner(imgPDF);

    // Focus starts on Chiudi and Tab moves on to the text.
    setTabOrder(btnChiudi, txtGuida);
    btnChiudi->setFocus(Qt::OtherFocusReason);
    applyHandCursor(this);

    connect(lnkWeb, &LinkLabel::activated, this, &TfrmGuida::lnkWebClick);
    // Mouse clicks on the icon reach the link; this is the keyboard's and
    // assistive technology's way of pressing it.
    connect(imgPDF, &PictureButton::clicked, this, &TfrmGuida::lnkWebClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
}

void TfrmGuida::showTopic(AppContext& ctx, QWidget* owner, const QString& title)
{
    openDialog<TfrmGuida>(ctx, owner, QString(), [&title](TfrmGuida& guide) { guide.setTopic(title); });
}

void TfrmGuida::setTopic(const QString& title)
{
    lblTitolo->setText(title);
    txtGuida->setAccessibleName(title);
    const guide::Topic* topic = guide::topic(title);
    // An unknown title leaves the text area empty rather than failing, while the title itself is
    // still shown.
    txtGuida->setPlainText(topic ? guide::text(*topic) : QString());
}

QString TfrmGuida::pdfTarget(const ProgramFolder& folder)
{
    // With blanks in the folder path the quotes keep it whole; TMisc::toUrl strips them again
    // before making a file address.
    return QLatin1Char('"') + folder.installedFile(kGuideFile) + QLatin1Char('"');
}

void TfrmGuida::lnkWebClick()
{
    // Opens the unquoted installed path through openFile, with this window as owner.
    openFile(context(), this, context().folder->installedFile(kGuideFile));
}

void TfrmGuida::btnChiudiClick()
{
    close();
}

void TfrmGuida::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient spans the whole height, light blue at the top to white at the foot, so it fits
    // any size the window is painted at.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xFFADD8E6u));
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
}
