/*
 * Checks Italian VAT numbers and turns their office code into an office name. `checkDigitFits`
 * checks both the characters and the check digit, `officeCode` takes characters 8 to 10, and
 * `officeName` looks that code up by linear scan in a fixed table. The VAT dialog calls them in
 * this order, once the length is right.
 */
#include "VatNumber.h"

#include <array>
#include <utility>

namespace vatnumber {

namespace {

// The offices by code: "001" to "102" without gaps, then "120" and "121",
// which repeat the names of "101" and "102".
// clang-format off
constexpr std::array<std::pair<const char*, const char*>, 104> kOffices = {{
    {"001", "Torino"},          {"002", "Vercelli"},          {"003", "Novara"},
    {"004", "Cuneo"},           {"005", "Asti"},              {"006", "Alessandria"},
    {"007", "Aosta"},           {"008", "Imperia"},           {"009", "Savona"},
    {"010", "Genova 1"},        {"011", "La Spezia"},         {"012", "Varese"},
    {"013", "Como"},            {"014", "Sondrio"},           {"015", "Milano 1"},
    {"016", "Bergamo"},         {"017", "Brescia 1"},         {"018", "Pavia"},
    {"019", "Cremona"},         {"020", "Mantova"},           {"021", "Bolzano"},
    {"022", "Trento"},          {"023", "Verona"},            {"024", "Vicenza"},
    {"025", "Belluno"},         {"026", "Treviso"},           {"027", "Venezia"},
    {"028", "Padova"},          {"029", "Rovigo"},            {"030", "Udine"},
    {"031", "Gorizia"},         {"032", "Trieste"},           {"033", "Piacenza"},
    {"034", "Parma"},           {"035", "Reggio Emilia"},     {"036", "Modena"},
    {"037", "Bologna 1"},       {"038", "Ferrara"},           {"039", "Ravenna"},
    {"040", "Forl\u00EC"},      {"041", "Pesaro"},            {"042", "Ancona"},
    {"043", "Macerata"},        {"044", "Ascoli Piceno"},     {"045", "Massa Carrara"},
    {"046", "Lucca"},           {"047", "Pistoia"},           {"048", "Firenze 1"},
    {"049", "Livorno"},         {"050", "Pisa"},              {"051", "Arezzo"},
    {"052", "Siena"},           {"053", "Grosseto"},          {"054", "Perugia"},
    {"055", "Terni"},           {"056", "Viterbo"},           {"057", "Rieti"},
    {"058", "Roma 1"},          {"059", "Latina"},            {"060", "Frosinone"},
    {"061", "Caserta"},         {"062", "Benevento"},         {"063", "Napoli 1"},
    {"064", "Avellino"},        {"065", "Salerno"},           {"066", "Aquila"},
    {"067", "Teramo"},          {"068", "Pescara"},           {"069", "Chieti"},
    {"070", "Campobasso"},      {"071", "Foggia"},            {"072", "Bari"},
    {"073", "Taranto"},         {"074", "Brindisi"},          {"075", "Lecce"},
    {"076", "Potenza"},         {"077", "Matera"},            {"078", "Cosenza"},
    {"079", "Catanzaro"},       {"080", "Reggio Calabria"},   {"081", "Trapani"},
    {"082", "Palermo"},         {"083", "Messina"},           {"084", "Agrigento"},
    {"085", "Caltanissetta"},   {"086", "Enna"},              {"087", "Catania"},
    {"088", "Ragusa"},          {"089", "Siracusa"},          {"090", "Sassari"},
    {"091", "Nuoro"},           {"092", "Cagliari"},          {"093", "Pordenone"},
    {"094", "Isernia"},         {"095", "Oristano"},          {"096", "Monza (Milano 2)"},
    {"097", "Prato (Firenze 2)"}, {"098", "Brescia 2"},       {"099", "Chiavari (Genova 2)"},
    {"100", "Roma 2"},          {"101", "Bologna 2"},         {"102", "Napoli 2"},
    {"120", "Bologna 2"},       {"121", "Napoli 2"},
}};
// clang-format on

} // namespace

// Worked example: for "12345678903", the odd positions give 1+3+5+7+9 = 25. The even positions 2,
// 4, 6, 8 and 0 double to 4, 8, 3, 7 and 0, giving 22. The sum 47 leads to (10−7)%10 = 3, which
// matches the last digit.
bool checkDigitFits(QStringView number)
{
    // Repeats the length test, so any view can be passed, whatever its size.
    if (number.size() != kLength) return false;
    int sum = 0;
    for (int i = 0; i < kLength; ++i) {
        const char16_t u = number[i].unicode();
        // All eleven characters, the check digit included, must be digits before the break ends
        // the loop.
        if (u < u'0' || u > u'9') return false;
        // The check digit itself is not summed.
        if (i == kLength - 1) break;
        const int d = u - u'0';
        // Positions 1, 3, ..., 9 count as they are; 2, 4, ..., 10 doubled,
        // with the digits of the double added up.
        sum += i % 2 == 0 ? d : (2 * d > 9 ? 2 * d - 9 : 2 * d);
    }
    // The outer modulo turns a sum ending in 0 into the check digit 0 rather than 10.
    const int expected = (10 - sum % 10) % 10;
    return number[kLength - 1].unicode() - u'0' == expected;
}

QString officeCode(QStringView number)
{
    // Zero-based positions 7, 8 and 9.
    return number.mid(7, 3).toString();
}

QString officeName(QStringView code)
{
    // An exact text match: "1" or "001 " finds nothing. Codes 103 to 119 also return the empty
    // text, and the dialog then shows an empty office name.
    for (const auto& [c, name] : kOffices) {
        // The names are byte strings decoded as UTF-8, which is how "Forlì" keeps its accent.
        if (code == QLatin1String(c)) return QString::fromUtf8(name);
    }
    return QString();
}

} // namespace vatnumber
