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
// The page asks whether the program still answers: a phone cannot tell a silent program from
// a quiet one otherwise.
struct SpravaOzvaSa {};
struct ChybnaSprava {
    QString dovod;
};
using SpravaKlienta = std::variant<SpravaParovania, SpravaPrihlasenia, SpravaAkcie, SpravaOzvaSa, ChybnaSprava>;

// What a paired device's action came to.
struct VysledokAkcie {
    QString chyba;     // refused: the Slovak reason
    QString hlasenie;  // done: what the page tells its user (may be empty)
};
// "Načítané: 254 – K Tebe, Pane" after a phone loaded a song; the title only when it says more
// than the number.
QString hlasenie_nacitania(const QString& oznacenie, const QString& titul);

SpravaKlienta rozober_spravu(const QByteArray& text);

// Messages to the page.
QByteArray sprava_stavu(const StavPodia& s);
QByteArray sprava_sparovane(const QByteArray& token_relacie);  // the device keeps the token
QByteArray sprava_prihlasene();
QByteArray sprava_parovanie_potrebne();  // nothing is shown without pairing
QByteArray sprava_chyba(const QString& dovod);
QByteArray sprava_hotovo(const QString& hlasenie);  // the action was done
QByteArray sprava_som_tu();                          // the answer to SpravaOzvaSa

}  // namespace tobrin
