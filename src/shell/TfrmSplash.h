#pragma once

#include "shell/WindowKinds.h"

class LinkLabel;
class PictureButton;
class QPushButton;

// The splash window: the maker's artwork and a link to the maker's web site.
class TfrmSplash final : public Dialog {
    Q_OBJECT
public:
    explicit TfrmSplash(AppContext& ctx, QWidget* owner = nullptr);

    PictureButton* imgWeb;
    LinkLabel* lnkWeb;
    QPushButton* btnChiudi;

    void lnkWebClick();
    void btnChiudiClick();
};
