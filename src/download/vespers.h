#pragma once
// Vespers from the breviary site: cut the page down to the prayer, rebuild the parts the
// site prints only as cues, split into projection stanzas and mark the two choirs.
#include "download/html.h"
#include "download/site_client.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace tobrin {

extern const QStringList BREVIAR_SEKCIE;
extern const QStringList BREVIAR_MAGNIFICAT;  // 35 lines
extern const QStringList SLAVA_OTCU_RIADKY;   // the doxology: 4 lines with a blank between the verses

// Downloads the vespers of `datum` into `vystup_cesta` (atomically). True when written.
// `oznacit_chory` false leaves out the "[L]"/"[P]" marks (V./R. of the responsory stay).
// `vysledok`, when given, receives what happened (why it failed, for a dialog).
bool stiahni_vespery_z_breviar(const QDate& datum, const QString& vystup_cesta, const VolbyStahovania& volby = {},
                               bool oznacit_chory = true, VysledokStahovania* vysledok = nullptr);

// Whole file text from a parsed page; empty when fewer than 10 lines came out. Throws
// SpracovanieOdmietnute for a prayer of far more lines than vespers have, or when the thread's
// processing budget runs out.
QString vespery_text_zo_stranky(HtmlDokument& dok, const QDate& datum, bool oznacit_chory = true);

// Why a prepared vespers text is not to be saved: the sections missing or out of order,
// too little or too much text, a decoding fault; empty when it looks like vespers.
QString chyba_textu_vespier(const QString& text);

// The day the page prints in its heading ("14. december 2025"); absent when none.
std::optional<QDate> datum_stranky_breviar(const HtmlDokument& dok);

QString _breviar_url_vespery(const QDate& datum, const QString& base_url = {});
HttpHlavicky breviar_hlavicky();
bool _breviar_preskoc(const QString& riadok);
QStringList _breviar_extrahuj(HtmlDokument& dok);
QStringList _breviar_formatuj(const QStringList& riadky);
std::pair<QStringList, int> _formatuj_kratke_responzorium(const QStringList& riadky, int start);
std::pair<QString, int> _zbieraj_ant(const QStringList& riadky, int start);
QStringList oznac_chory(const QStringList& riadky, bool oznacit_chory = true);
QStringList _normalizuj_aleluja_v_tretej_antifone_psalmodie(const QStringList& riadky);

// Choir marks for vespers loaded from an older file without them: the conditions under
// which the stanza engine re-marks a loaded text, and the re-marking itself.
// `mena` are the song name, the typed number, the file name and its stem.
bool vespery_potrebuju_znaky_chorov(const QStringList& mena, const QString& text_strof);
// Marks both choirs in `text` (stanzas joined by blank lines), reconciles the alleluia of
// the third psalmody and returns the lines joined with line breaks, to be split again.
QString dopln_znaky_chorov(const QString& text);

}  // namespace tobrin
