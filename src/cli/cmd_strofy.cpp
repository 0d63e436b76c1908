// tobrin-cli strofy: resolves a name as typing does, loads the file and prints its stanzas.
#include "cli/commands.h"
#include "foundation/normalize.h"
#include "songs/song_library.h"
#include "songs/stanza_engine.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tobrin::cli {

namespace {

std::string utf8(const QString& s) {
    return s.toStdString();
}

}  // namespace

// Only a loaded song yields exit code 0 with JSON; a missing folder, an unknown name and a failed
// load each give 1 and a message on stderr. The codes 0 after help and 2 after bad arguments come
// from nacitaj_argumenty_piesne.
int prikaz_strofy(const QStringList& args) {
    ParserPrikazu volby(QStringLiteral("strofy"));
    volby.pridaj_argument(QStringLiteral("MENO"), QStringLiteral("pieseň tak, ako sa píše do poľa čísla piesne"));
    ArgumentyPiesne a;
    if (const auto koniec = nacitaj_argumenty_piesne(volby, args, a)) return *koniec;
    if (!QFileInfo(a.priecinok).isDir()) {
        chyba(QStringLiteral("Priečinok piesní neexistuje: %1\n").arg(a.priecinok));
        return 1;
    }
    // As the song-number field: the trimmed text finds the file, which is loaded as found.
    const QString kluc = normalize_alnum(a.text.trimmed());
    // The normalized key serves the lookup alone; the message below quotes the text as it was
    // typed.
    const auto najdeny = najdi_piesen(a.priecinok, a.filter, kluc);
    if (!najdeny) {
        chyba(QStringLiteral("Súbor „%1“ sa v priečinku piesní nenašiel.\n").arg(a.text));
        return 1;
    }
    const QString& stem = najdeny->stem;
    const VysledokNacitaniaPiesne v = nacitaj_piesen(*najdeny);
    if (!v.ok()) {
        if (v.stav == VysledokNacitaniaPiesne::Stav::NepodporovaneKodovanie) {
            chyba(QStringLiteral("Súbor %1 sa nedá prečítať: nie je v kódovaní UTF-8 ani Windows-1250.\n")
                      .arg(najdeny->relativna));
        } else {
            chyba(QStringLiteral("Súbor %1 sa nepodarilo načítať.\n").arg(najdeny->relativna));
        }
        return 1;
    }
    const NacitanaPiesen& p = *v.piesen;
    nlohmann::ordered_json strofy = nlohmann::ordered_json::array();
    // Entry 0 is left out, so a list of four entries prints three. An empty list never enters the
    // loop and prints [].
    for (qsizetype i = 1; i < p.strofy.size(); ++i) strofy.push_back(utf8(p.strofy[i]));
    nlohmann::ordered_json vystup;
    vystup["subor"] = utf8(p.relativna_cesta);
    vystup["cislo"] = utf8(zobrazovane_cislo(stem, stem));
    vystup["titul"] = utf8(titul_z_textu(p.text, QFileInfo(p.cesta).fileName()));
    vystup["strofy"] = std::move(strofy);
    // Indent -1 keeps the object on one line and false leaves Slovak letters unescaped. With
    // replace, invalid UTF-8 becomes a replacement character, where the default handler would
    // throw.
    vypis(QString::fromStdString(vystup.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) + QLatin1Char('\n'));
    return 0;
}

}  // namespace tobrin::cli
