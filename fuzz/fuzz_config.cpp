// config.json load -> save -> load: whatever the file holds, the start gets valid values,
// and what it saves reads back to the same values and the same file, with no repair.
#include "fuzz_support.h"

#include "settings/config_file.h"

using namespace tobrin;

namespace {
KontextConfigu g_kontext;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::priprav(argc, argv);
    g_kontext.base_dir = fuzz::docasny_priecinok();
    g_kontext.default_song_folder = fuzz::docasny_priecinok();
    g_kontext.liturgical_year = QStringLiteral("A");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 100000) return -1;
    const QByteArray obsah(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const VysledokNacitaniaConfigu prvy = nacitaj_config_z_obsahu(obsah, true, g_kontext);
    const QByteArray ulozeny = serializuj_config(_zostav_config_dict(prvy.hodnoty));
    const VysledokNacitaniaConfigu druhy = nacitaj_config_z_obsahu(ulozeny, true, g_kontext);
    if (druhy.chyba_suboru) fuzz::porusenie("uložený config sa nedá prečítať", *druhy.chyba_suboru);
    if (!(druhy.hodnoty == prvy.hodnoty)) fuzz::porusenie("hodnoty sa po uložení zmenili", QString::fromUtf8(ulozeny));
    if (druhy.treba_ulozit || !druhy.opravy.empty() || !druhy.chybajuce_kluce.isEmpty())
        fuzz::porusenie("uložený config potrebuje opravu", QString::fromUtf8(ulozeny));
    const QByteArray znova = serializuj_config(_zostav_config_dict(druhy.hodnoty));
    if (znova != ulozeny) fuzz::porusenie("druhé uloženie dalo iný súbor", QString::fromUtf8(ulozeny + "\n----\n" + znova));
    return 0;
}
