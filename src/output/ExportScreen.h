#pragma once

#include "SpreadsheetFormat.h"
#include "shell/WindowKinds.h"

class ArchiveGridModel;
class Picture;
class PictureButton;
class QLabel;
class QTableView;
class Shape;

// The export screen of one archive: loads every card of the archive into the
// grid when shown, writes the grid into the archive's spreadsheet file on
// request. The three export screens differ only in their format, their
// source file, their caption and their guide topic.
class ExportScreen : public Dialog {
    Q_OBJECT
public:
    QWidget* panContainer = nullptr;
    Shape* shpSfondo = nullptr;
    Picture* imgLogo = nullptr;
    Picture* icoHand = nullptr;
    PictureButton* cmdEsporta = nullptr;
    PictureButton* cmdEsportaXlsx = nullptr;
    PictureButton* cmdGuida = nullptr;
    PictureButton* cmdEsci = nullptr;
    QTableView* grdRecords = nullptr;
    Shape* shpInfo = nullptr;
    QLabel* panInfo = nullptr;

    ArchiveGridModel* model() const { return m_model; }
    const SheetFormat& format() const { return m_format; }
    // The archive file the grid is filled from.
    const QString& sourcePath() const { return m_source; }

    void cmdEsportaClick();
    void cmdEsportaXlsxClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    struct Setup {
        QString objectName;
        QString caption;
        QString screenClass; // names the convention table
        SheetKind kind;
        QString guideTopic;
        QString sourceFile; // the archive file the grid is filled from
    };
    ExportScreen(AppContext& ctx, QWidget* owner, const Setup& setup);

    void formShow() override;

private:
    void buildGrid();

    const SheetFormat& m_format;
    QString m_guideTopic;
    QString m_source;
    ArchiveGridModel* m_model = nullptr;
    // The archive could not be read whole: the grid is not the archive, and
    // is never written as if it were.
    bool m_unreadable = false;
};
