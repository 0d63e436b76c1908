#pragma once
// Internal: the ".txt" files of one folder, as the library reads them on every call.
#include <QString>
#include <QStringList>
#include <vector>

namespace tobrin::detail {

struct SuborPriecinka {
    QString meno;   // file name with ".txt"
    QString cesta;  // absolute path
};

// Regular ".txt" files directly in `priecinok`, sorted by name without regard to letter case.
// Empty when the folder does not exist. Throws std::runtime_error when it cannot be read.
std::vector<SuborPriecinka> txt_subory(const QString& priecinok);

// Stem of a ".txt" file name.
QString stem_mena(const QString& meno);

bool je_priecinok(const QString& cesta);

}  // namespace tobrin::detail
