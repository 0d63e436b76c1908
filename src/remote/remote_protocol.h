#pragma once
// The messages between the stage page and the program, as JSON text over one WebSocket.
// Only what is listed here is understood; anything else is refused with a Slovak reason.
#include <QByteArray>
#include <QString>

#include <variant>

namespace tobrin {

inline constexpr qsizetype MAX_VELKOST_SPRAVY = 4096;
// A song number, part code or file-name part typed on the phone.
inline constexpr qsizetype MAX_DLZKA_TEXTU_NACITANIA = 64;

// What the projection shows now, as the stage page draws it.
struct StavPodia {
    bool prazdne = true;   // the projection is blank
    QString oznacenie;     // song number or part code
    int aktualna = 0, celkova = 0;
    QString strofa;        // what the projection shows
    QString dalsia;        // the stanza after it, empty at the end
    QString farba_textu, farba_pozadia;

    bool operator==(const StavPodia&) const = default;
};

enum class DruhAkcie { Predosla, Dalsia, ZobrazitSkryt, Zhasnut, Nacitat };

struct SpravaParovania {
    QString kod;         // typed code, or
    QString jednorazovy; // the one-time token of the QR code
};
struct SpravaPrihlasenia {
    QByteArray token;  // a session token from an earlier pairing
};
struct SpravaAkcie {
    DruhAkcie druh = DruhAkcie::Dalsia;
    QString text;  // Nacitat only
};
struct ChybnaSprava {
    QString dovod;
};
using SpravaKlienta = std::variant<SpravaParovania, SpravaPrihlasenia, SpravaAkcie, ChybnaSprava>;

SpravaKlienta rozober_spravu(const QByteArray& text);

// Messages to the page.
QByteArray sprava_stavu(const StavPodia& s);
QByteArray sprava_sparovane(const QByteArray& token_relacie);  // the device keeps the token
QByteArray sprava_prihlasene();
QByteArray sprava_parovanie_potrebne();  // nothing is shown without pairing
QByteArray sprava_chyba(const QString& dovod);

}  // namespace tobrin
