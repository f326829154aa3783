#pragma once

// Cards of the three archives as the retrieval tests fill them, written
// through the record format of tests/support rather than the program's
// layouts.

#include "support/RecordFormat.h"

#include <QString>

namespace fixture {

using recordformat::Archive;
using recordformat::Card;
using recordformat::Field;
using recordformat::join;
using recordformat::writeFile;

inline const Field& reg(QAnyStringView control)
{
    return recordformat::field(Archive::Register, control);
}
inline const Field& deed(QAnyStringView control)
{
    return recordformat::field(Archive::Deeds, control);
}
inline const Field& doc(QAnyStringView control)
{
    return recordformat::field(Archive::Documents, control);
}

inline Card registerCard(const QString& numero, const QString& dataReg, const QString& oggetto = QString())
{
    Card c(Archive::Register);
    c.set(u"txtNumero", numero).set(u"optEntrata", QStringLiteral("In entrata")).set(u"txtDataReg", dataReg);
    c.set(u"txtCategoria", QStringLiteral("Corrispondenza")).set(u"txtOggetto", oggetto);
    return c;
}

inline Card deedCard(const QString& atto, const QString& flag)
{
    Card c(Archive::Deeds);
    c.set(u"txtAtto", atto).set(u"chkDaRegistrare", flag);
    return c;
}

// A deed with its expiry date, its to-register flag and its date of signing.
inline Card dueDeed(const QString& atto, const QString& expiry, const QString& flag = QStringLiteral("No"),
                    const QString& signedOn = QString())
{
    Card c(Archive::Deeds);
    c.set(u"txtAtto", atto)
        .set(u"txtDataSca", expiry)
        .set(u"chkDaRegistrare", flag)
        .set(u"txtDataSti", signedOn);
    return c;
}

inline Card documentCard(const QString& documento, const QString& flag)
{
    Card c(Archive::Documents);
    c.set(u"txtDocumento", documento).set(u"chkDaCompletare", flag);
    return c;
}

} // namespace fixture
