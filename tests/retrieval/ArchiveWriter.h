#pragma once

// A small writer of the archive record format, independent of the program's
// own layouts: each field is a length byte followed by its text, at the
// offsets the stored files use. Texts stay within Latin-1, which
// Windows-1252 shares above 0xA0.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <utility>

namespace fixture {

struct Field {
    int offset;
    int width;
};

namespace reg {
constexpr int kSize = 3403;
constexpr Field numero{0, 16}, tipo{17, 20}, dataReg{38, 10}, ufficio{49, 50}, operatore{100, 50},
    categoria{151, 50}, collocazione{202, 120}, oggetto{323, 250}, dataSpe{574, 10}, dataRic{585, 10},
    formato{596, 50}, pagine{647, 12}, riferimenti{660, 250}, note{911, 250}, mittente{1162, 120},
    recapitoMit{1283, 120}, destinatario{1404, 120}, recapitoDes{1525, 120}, copia{1646, 250};
} // namespace reg

namespace deed {
constexpr int kSize = 3777;
constexpr Field atto{0, 120}, tipologia{121, 50}, dataSti{223, 10}, codice{296, 50}, dataSca{398, 10},
    oggetto{409, 250}, primo{660, 50}, codFisc01{773, 16}, secondo{790, 50}, codFisc02{903, 16},
    note{1766, 250}, daRegistrare{2268, 2};
} // namespace deed

namespace doc {
constexpr int kSize = 3991;
constexpr Field documento{0, 120}, protocollo{121, 30}, produttore{152, 50}, dataPro{324, 10},
    destinatario{335, 50}, oggetto{518, 250}, tipo{769, 50}, note{1980, 250}, daCompletare{2482, 2};
} // namespace doc

// One record, filled field by field. The raw form writes the length byte
// and bytes as given, untrimmed, as a damaged or foreign file may hold them.
class Card {
public:
    explicit Card(int size) : m_bytes(size, '\0') {}
    Card& set(Field f, const QString& text)
    {
        const QByteArray bytes = text.toLatin1().left(f.width);
        m_bytes[f.offset] = static_cast<char>(bytes.size());
        m_bytes.replace(f.offset + 1, bytes.size(), bytes);
        return *this;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

inline Card registerCard(const QString& numero, const QString& dataReg, const QString& oggetto = QString())
{
    Card c(reg::kSize);
    c.set(reg::numero, numero).set(reg::tipo, QStringLiteral("In entrata")).set(reg::dataReg, dataReg);
    c.set(reg::categoria, QStringLiteral("Corrispondenza")).set(reg::oggetto, oggetto);
    return c;
}

inline Card deedCard(const QString& atto, const QString& flag)
{
    Card c(deed::kSize);
    c.set(deed::atto, atto).set(deed::daRegistrare, flag);
    return c;
}

inline Card documentCard(const QString& documento, const QString& flag)
{
    Card c(doc::kSize);
    c.set(doc::documento, documento).set(doc::daCompletare, flag);
    return c;
}

inline QByteArray join(const QList<Card>& cards)
{
    QByteArray out;
    for (const Card& c : cards)
        out += c.bytes();
    return out;
}

inline void writeFile(const QString& path, const QList<Card>& cards)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(join(cards));
}

} // namespace fixture
