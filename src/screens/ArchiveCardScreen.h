#pragma once

#include "RecordScreen.h"

class QCheckBox;
class Picture;

// One cell of a row of the card: a field's edit with its caption above it, or
// another control of the screen (a picture button, a picture, the flag box)
// lined up with the edits. A width of 0 shares out what the other cells of
// the row leave.
struct FieldCell {
    QString name;
    int width = 0;
};

// What the deeds and the documents screens lay out in the same way.
struct CardPlan {
    QString title;                    // beside the diploma at the top of the body
    PictureButton* pending = nullptr; // the pending-list button, beside cmdEsporta
    QString flagBox;                  // the check box of the layout's flag field
    QString flagText;
    QString flagPicture; // the picture beside the check box, and its artwork
    QString flagArtwork;
    QList<QList<FieldCell>> rows; // above the notes; the flag ends the last one
};

// The twin card screens of the deeds and the documents archive: an archive
// file of fixed name in the program folder, a white body of captioned rows
// under the toolbar, the notes, a flag with its picture, and the digital-copy
// strip. Every showing starts with an empty card.
class ArchiveCardScreen : public RecordScreen {
    Q_OBJECT
public:
    ArchiveCardScreen(AppContext& ctx, const QString& objectName, const QString& caption, QString fileName,
                      RecordScreenSetup setup);

    QString archivePath() const override;

protected:
    // Creates the flag box and its picture, lays the whole screen out, wires
    // the conventions and sets the tab order: the cells left to right, top to
    // bottom, then the notes and the strip. Call once the screen's own
    // controls exist; returns the flag box.
    QCheckBox* buildCard(const CardPlan& plan);

    static constexpr int kCardEditHeight = 24;

private:
    void layRow(int y, const QList<FieldCell>& cells);

    QString m_fileName;
};
