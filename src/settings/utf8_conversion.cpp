/*
 * Detects the encoding of song files and rewrites those not already in plain UTF-8, keeping the
 * original bytes first. A search gives relative paths, and the conversion takes each one through
 * reading, detection, backup and atomic rewrite, in that order. Helpers report failure by
 * throwing, and the loop turns this into an error entry for that file and goes on with the next.
 * The result structure gathers counts, encodings and errors, from which the closing message is
 * built.
 */
#include "settings/utf8_conversion.h"

#include "foundation/atomic_write.h"
#include "foundation/log.h"
#include "foundation/plural.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace tobrin {

namespace {

// These names are both the keys of the encoding tally and the text shown to the user, so each
// detection result must use one of them.
const QString KOD_UTF8_BOM = QStringLiteral("UTF-8 (s BOM)");
const QString KOD_UTF8 = QStringLiteral("UTF-8");
const QString KOD_UTF16 = QStringLiteral("UTF-16");
const QString KOD_1250 = QStringLiteral("ANSI (Windows-1250)");
const QString KOD_NEZNAME = QStringLiteral("neznáme kódovanie");

// With prepisat false the text is not used. With prepisat true and no text, the caller reports the
// file as an error and leaves it alone.
struct Rozpoznanie {
    QString nazov;
    std::optional<QString> text;  // nothing: cannot be decoded; empty optional text never for UTF-8 kept as is
    bool prepisat = false;
};

// hasError() has to be asked after decoding: the decoder puts replacement characters in place of
// bad bytes, and without this test they would be written over the song.
std::optional<QString> dekoduj(QStringDecoder::Encoding enc, const QByteArray& data) {
    QStringDecoder d(enc, QStringDecoder::Flag::Stateless);
    QString t = d.decode(data);
    if (d.hasError()) return std::nullopt;
    return t;
}

// Byte order of UTF-16 text without a byte-order mark, when nearly every character's high byte
// is zero (Latin text, Slovak letters included: U+0100-U+017F have the high byte 01).
std::optional<QStringDecoder::Encoding> utf16_bez_znacky(const QByteArray& data) {
    if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
    // parne counts high-byte candidates at even offsets, neparne at odd ones. "Ahoj" in
    // little-endian is 41 00 68 00 6F 00 6A 00, so neparne is 4, parne 0 and dvojic 4.
    qsizetype parne = 0, neparne = 0;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        parne += data[i] == '\0' || data[i] == '\x01';
        neparne += data[i + 1] == '\0' || data[i + 1] == '\x01';
    }
    const qsizetype dvojic = data.size() / 2;
    // One side needs at least nine tenths and the other less than one tenth. In 100 characters, up
    // to 10 may thus have another high byte, as typographic quotes do (U+201E). A file of nothing
    // but NUL bytes meets neither test.
    if (neparne * 10 >= dvojic * 9 && parne * 10 < dvojic) return QStringDecoder::Utf16LE;
    if (parne * 10 >= dvojic * 9 && neparne * 10 < dvojic) return QStringDecoder::Utf16BE;
    return std::nullopt;
}

// The order of tests matters. Byte-order marks are certain, so they come first. NUL is valid
// UTF-8, so it must be handled before the UTF-8 test. Windows-1250 accepts nearly any bytes and
// can only come last.
Rozpoznanie rozpoznaj(const QByteArray& data) {
    if (data.startsWith("\xEF\xBB\xBF")) {
        auto t = dekoduj(QStringDecoder::Utf8, data.mid(3));
        // A U+FEFF still leading the decoded text is dropped too, since toUtf8() would write it
        // back as a mark.
        if (t && t->startsWith(QChar(0xFEFF))) t->remove(0, 1);
        return {KOD_UTF8_BOM, t, true};
    }
    // What Notepad saves as "Unicode": reading it as Windows-1250 would turn it into garbage.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        auto t = dekoduj(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, data.mid(2));
        return {KOD_UTF16, t, true};
    }
    // UTF-16 without a mark (iconv -t UTF-16LE): a NUL byte in every other position. Any other
    // text with NUL bytes is nothing this conversion can read with certainty.
    if (data.contains('\0')) {
        if (const auto enc = utf16_bez_znacky(data)) {
            if (auto t = dekoduj(*enc, data)) return {KOD_UTF16, t, true};
        }
        return {KOD_NEZNAME, std::nullopt, true};
    }
    // Pure ASCII and empty files end here as well. Their text stays empty because the file will
    // not be rewritten.
    if (dekoduj(QStringDecoder::Utf8, data)) return {KOD_UTF8, QString(), false};
    for (const char ch : data) {
        // These five bytes have no character in Windows-1250, but a converter may pass them
        // through as control characters without an error. The cast is needed because a signed char
        // would be negative and match no label.
        switch (static_cast<unsigned char>(ch)) {
            case 0x81: case 0x83: case 0x88: case 0x90: case 0x98:
                return {KOD_NEZNAME, std::nullopt, true};
            default:
                break;
        }
    }
    // Windows-1250 is requested by name, and whether it is available depends on the Qt build and
    // platform. Without it the file keeps its encoding name in the tally but is reported as an
    // error.
    QStringDecoder cp1250("windows-1250", QStringDecoder::Flag::Stateless);
    if (!cp1250.isValid()) return {KOD_1250, std::nullopt, true};
    QString t = cp1250.decode(data);
    if (cp1250.hasError()) return {KOD_NEZNAME, std::nullopt, true};
    return {KOD_1250, t, true};
}

void pripocitaj(std::vector<std::pair<QString, int>>& kodovania, const QString& nazov) {
    auto it = std::find_if(kodovania.begin(), kodovania.end(), [&](const auto& p) { return p.first == nazov; });
    if (it == kodovania.end())
        kodovania.emplace_back(nazov, 1);
    else
        ++it->second;
}

// Throws on failure. readAll() alone may return only part of the data after a read error, and the
// conversion would then replace the song with a shortened one.
QByteArray precitaj(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) throw ZapisChyba(QStringLiteral("súbor sa nedá otvoriť: %1").arg(f.errorString()).toStdString());
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ZapisChyba(QStringLiteral("súbor sa nedá prečítať: %1").arg(f.errorString()).toStdString());
    return data;
}

// Where the original bytes go: the mirrored path, or a numbered name beside it when an earlier
// backup of that path holds other bytes (an original is never overwritten).
QString cesta_zalohy(const QString& zaloha, const QString& rel, const QByteArray& data) {
    const QString zaklad = zaloha + QLatin1Char('/') + rel;
    const QFileInfo fi(zaklad);
    for (int i = 1; i < 1000; ++i) {
        // Numbering starts at 2: zalmy/a.b.txt is followed by zalmy/a.b (2).txt, as
        // completeBaseName() keeps the inner dot.
        const QString kandidat =
            i == 1 ? zaklad : fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(" (%1).").arg(i) + fi.suffix();
        if (!QFileInfo::exists(kandidat)) return kandidat;
        QFile f(kandidat);
        // A copy with the same bytes is reused, so repeated runs do not pile up backups. One that
        // cannot be read counts as different, and the next number is tried.
        if (f.open(QIODevice::ReadOnly) && f.readAll() == data) return kandidat;
    }
    throw ZapisChyba("príliš veľa záloh toho istého súboru");
}

// The target must come from cesta_zalohy(); only then does an existing file mean equal bytes. Must
// run before the song is rewritten, while its modification time is still the original one.
void zalohuj(const QString& povodny, const QString& ciel, const QByteArray& data) {
    if (QFileInfo::exists(ciel)) return;  // the same bytes are already kept
    if (!QDir().mkpath(QFileInfo(ciel).path())) throw ZapisChyba("nepodarilo sa vytvoriť priečinok zálohy");
    zapis_bajty_atomicky(ciel, data);
    const QDateTime zmena = QFileInfo(povodny).lastModified();
    QFile f(ciel);
    // ReadWrite opens without truncating, whereas WriteOnly alone would empty the new backup. If
    // the open fails, only the time stamp is lost.
    if (f.open(QIODevice::ReadWrite)) f.setFileTime(zmena, QFileDevice::FileModificationTime);
}

}  // namespace

QStringList najdi_txt_subory_na_konverziu(const QString& priecinok) {
    QStringList vysledok;
    const QDir koren(priecinok);
    QDirIterator it(priecinok, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cesta = it.next();
        if (!cesta.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) continue;
        const QString rel = koren.relativeFilePath(cesta);
        // Originals kept by an earlier run must not be converted in turn. The trailing slash
        // limits the skip to that folder, so a sibling such as _zaloha_original2 is still
        // searched.
        if (rel.startsWith(QLatin1String(ZALOHA_ORIGINAL) + QLatin1Char('/'))) continue;
        if (QFileInfo(cesta).fileName().startsWith(QLatin1Char('.'))) continue;  // our own temp files
        vysledok << rel;
    }
    std::sort(vysledok.begin(), vysledok.end(), [](const QString& a, const QString& b) {
        const QString la = a.toLower(), lb = b.toLower();
        // Names equal but for case are ordered by their exact text, which keeps the order the same
        // on every run.
        return la == lb ? a < b : la < lb;
    });
    return vysledok;
}

VysledokKonverzie skonvertuj_subory_do_utf8(const QString& priecinok, const QStringList& subory) {
    VysledokKonverzie v;
    v.zalohovaci_priecinok = QDir(priecinok).filePath(QLatin1String(ZALOHA_ORIGINAL));
    // Without a backup folder nothing is touched: the function returns before the loop, with pocet
    // still 0 and the reason in chyba_zalohy.
    if (!QDir().mkpath(v.zalohovaci_priecinok) || !QFileInfo(v.zalohovaci_priecinok).isDir()) {
        log_exception(QStringLiteral("skonvertovat_piesne_do_utf8: vytvorenie zálohy zlyhalo"));
        v.stav = VysledokKonverzie::Stav::ZalohaZlyhala;
        v.chyba_zalohy = QStringLiteral("priečinok %1 sa nedá vytvoriť").arg(QDir::toNativeSeparators(v.zalohovaci_priecinok));
        return v;
    }
    for (const QString& rel : subory) {
        // Counted before reading, so a file that cannot be read is in pocet and chyby but not in
        // kodovania.
        ++v.pocet;
        const QString cesta = QDir(priecinok).filePath(rel);
        try {
            const QByteArray data = precitaj(cesta);
            const Rozpoznanie r = rozpoznaj(data);
            pripocitaj(v.kodovania, r.nazov);
            if (!r.prepisat) continue;
            if (!r.text) throw ZapisChyba("súbor nie je v UTF-8 ani vo Windows-1250, ponechaný bez zmeny");
            // The backup has to be complete before the next line replaces the song. If either step
            // throws, the song keeps its old bytes and prepisanych is not raised.
            zalohuj(cesta, cesta_zalohy(v.zalohovaci_priecinok, rel, data), data);
            zapis_bajty_atomicky(cesta, r.text->toUtf8());
            ++v.prepisanych;
        } catch (const std::exception& e) {
            log_exception(QStringLiteral("skonvertovat_piesne_do_utf8: chyba pri ") + rel);
            v.chyby.emplace_back(rel, QString::fromUtf8(e.what()));
        }
    }
    // The first number is files without an error, including those already in UTF-8: with 10 files,
    // 6 of them plain and 1 failed, it logs 9/10 while prepisanych is 3.
    log_info(QStringLiteral("Skonvertovaných %1/%2 súborov piesní do UTF-8 (priečinok: %3).")
                 .arg(v.pocet - static_cast<int>(v.chyby.size()))
                 .arg(v.pocet)
                 .arg(priecinok));
    return v;
}

QString text_otazky_konverzie(int pocet, const QString& priecinok) {
    // Slovak has separate forms for one, two to four, and five or more; the verb for the last
    // group equals the singular, hence the repeated text.
    const QString sloveso = tvar_poctu(pocet, {QStringLiteral("Prevedie sa"), QStringLiteral("Prevedú sa"),
                                               QStringLiteral("Prevedie sa")});
    return sloveso + QLatin1Char(' ') +
           pocet_s_tvarom(pocet, {QStringLiteral("súbor"), QStringLiteral("súbory"), QStringLiteral("súborov")}) +
           QStringLiteral(" .txt v priečinku:\n") + priecinok +
           QStringLiteral(
               "\nvrátane všetkých podpriečinkov (napr. „Večeradlo“).\n\nSúbory, ktoré už sú v čistom UTF-8, zostanú "
               "bez zmeny, rovnako súbory, ktorých kódovanie sa nedá s istotou rozpoznať. Každý iný súbor sa najprv "
               "zálohuje (pôvodné bajty, nezmenené) do podpriečinka „_zaloha_original“ (so zachovaním podpriečinkovej "
               "štruktúry) a následne sa prepíše v čistom UTF-8 kódovaní bez BOM.\n\nToto pomôže, ak sa diakritika v piesňach niekedy zobrazuje "
               "ako nečitateľné znaky.\n\nPokračovať?");
}

QString text_nenajdene_subory(const QString& priecinok) {
    return QStringLiteral("V priečinku\n") + priecinok + QStringLiteral("\n(vrátane podpriečinkov) sa nenašli žiadne .txt súbory.");
}

QString text_priecinok_neexistuje(const QString& priecinok) {
    return QStringLiteral("Priečinok s piesňami neexistuje:\n") + priecinok +
           QStringLiteral("\n\nSkontroluj nastavenie umiestnenia súborov.");
}

// Does not look at v.stav, so a failed backup folder has to be told apart by the caller. The
// encoding counts may add up to less than v.pocet when some files could not be read.
SpravaKonverzie sprava_po_konverzii(const VysledokKonverzie& v) {
    QStringList riadky;
    for (const auto& [nazov, pocet] : v.kodovania) riadky << QStringLiteral("  • ") + nazov + QStringLiteral(": ") + QString::number(pocet);
    QString text = QStringLiteral("Hotovo! Skontrolovaných súborov: ") + QString::number(v.pocet) +
                   QStringLiteral("\n\nPôvodné kódovanie:\n") + riadky.join(QLatin1Char('\n')) +
                   QStringLiteral("\n\nOriginály sú zálohované v:\n") + v.zalohovaci_priecinok;
    if (v.chyby.empty()) return {QStringLiteral("Skonvertovať do UTF-8 – hotovo"), text, false};
    QStringList chyby;
    for (const auto& [rel, chyba] : v.chyby) chyby << QStringLiteral("  • ") + rel + QStringLiteral(": ") + chyba;
    text += QStringLiteral("\n\nSúbory s chybou (") + QString::number(static_cast<int>(v.chyby.size())) + QStringLiteral("):\n") +
            chyby.join(QLatin1Char('\n'));
    return {QStringLiteral("Skonvertovať do UTF-8 – dokončené s chybami"), text, true};
}

}  // namespace tobrin
