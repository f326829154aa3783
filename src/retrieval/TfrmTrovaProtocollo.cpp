/*
 * Builds the register search screen on SearchScreen and adds an all-years check box below the
 * filters. The open year's register file is captured by value when the screen is made, and the
 * base reads only that file. With chkTuttiAnni ticked, readCards searches every year's register of
 * the program folder instead, loads the year-tagged lines into the model and keeps the names of
 * unreadable files in m_unreadable. afterListing reports those names in one warning.
 */
#include "TfrmTrovaProtocollo.h"

#include "CardListModel.h"
#include "YearSearch.h"
#include "shell/LongWork.h"
#include "shell/Widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

QString TfrmTrovaProtocollo::lastKey;

namespace {

SearchSetup registerSearch(QString registerFile)
{
    SearchSetup s;
    s.list.screenClass = QStringLiteral("TfrmTrovaProtocollo");
    s.list.printTitle = QStringLiteral("Protocollo documenti");
    s.list.format = &lines::registerLine();
    s.list.lastKey = &TfrmTrovaProtocollo::lastKey;
    // The year's register that the register screen has open.
    s.list.archivePath = [registerFile = std::move(registerFile)] { return registerFile; };
    s.callerTag = QStringLiteral("protocollo");
    s.filters = filtersOf(archives::mailRegister());
    s.archivePicture = QStringLiteral(":/icons/buste.svg");
    return s;
}

} // namespace

TfrmTrovaProtocollo::TfrmTrovaProtocollo(AppContext& ctx, QWidget* owner, QString registerFile)
    : SearchScreen(ctx, owner, QStringLiteral("frmTrovaProtocollo"),
                   QStringLiteral(" Trova documenti protocollati"), registerSearch(std::move(registerFile)))
{
    // Unticked, the search reads the open year only, as it always has.
    chkTuttiAnni = new QCheckBox(QStringLiteral("Cerca in tutti gli anni"), panAvvio);
    chkTuttiAnni->setObjectName(QStringLiteral("chkTuttiAnni"));
    chkTuttiAnni->setFont(makeFont(QStringLiteral("Verdana"), 10, true));
    chkTuttiAnni->setGeometry(66, 450, 380, 24);
    chkTuttiAnni->setAccessibleName(QStringLiteral("Cerca in tutti gli anni"));
    const QString hint = QStringLiteral("Cerca le schede nei registri di tutti gli anni, dal più recente, "
                                        "e non soltanto nell'anno aperto.");
    chkTuttiAnni->setAccessibleDescription(hint);
    chkTuttiAnni->setToolTip(hint);
    // filters() may be empty, and then only the box-to-btnAnnulla link is made.
    if (!filters().isEmpty()) setTabOrder(filters().last(), chkTuttiAnni);
    setTabOrder(chkTuttiAnni, btnAnnulla);
}

SearchScreen::Listing TfrmTrovaProtocollo::readCards(const CardFilter& filter)
{
    // Unticked, the base class reads the single open-year file.
    if (!chkTuttiAnni->isChecked()) return SearchScreen::readCards(filter);
    const bool done = runLongWork(
        this,
        [&](Job& job) {
            // searchAllYears throws JobCancelled when stopped, so m_unreadable and the model are
            // only touched once a full result exists.
            YearSearchResult result = searchAllYears(context().folder->path(), filter, &job);
            m_unreadable = result.unreadable;
            model()->setYearEntries(std::move(result.entries));
            makeHeader(true);
        },
        lblAttendere);
    // done is false when the long work did not finish, which reaches the base as Listing::Stopped.
    return done ? Listing::Done : Listing::Stopped;
}

void TfrmTrovaProtocollo::afterListing()
{
    // Every year file was read, so there is nothing to warn about.
    if (m_unreadable.isEmpty()) return;
    context().messages->notice(this, kUnreadableYears.arg(m_unreadable.join(QLatin1Char('\n'))),
                               NoticeKind::Warning);
}
