#pragma once
// Fixed texts of the helper windows: the psalm-abbreviation reference, the five manual
// pages, the wizard's key lines and the program's web address.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tobrin {

// The program's web page: shown and encoded as a QR code in the about window.
inline const QString TOBRIN_WEB_URL = QStringLiteral("https://tobrin.sk");
inline const QString MESTO_VZNIKU = QStringLiteral("Žilina");
inline const QString DATUM_VZNIKU = QStringLiteral("november 2025");

// "Skratky žalmov" page of the helper editor.
QString text_skratky_zalmov();

// A manual page of the about window: its heading (first line, bold) and the text under it.
struct StranaNavodu {
    QString karta;   // tab caption
    int sirka = 0;   // caption width in characters
    QString nadpis;  // page heading
    QString text;
};
// The five manual pages, in tab order.
const std::vector<StranaNavodu>& strany_navodu();

// Wizard tab 1: key and meaning, as shown after the bullet.
const std::vector<std::pair<QString, QString>>& klavesy_sprievodcu();

}  // namespace tobrin
