#pragma once
// The regular files of one folder, read with the system's own directory listing: the entry
// types come with the names, so thousands of songs cost no stat call each.
#include <QString>
#include <QStringList>
#include <optional>

namespace tobrin {

struct ObsahPriecinka {
    QStringList mena;                // regular files (links to files included), unsorted
    QStringList neplatne_mena;       // names outside the system's encoding: they cannot be opened
                                     // by the decoded name again, so they are never offered
    std::optional<QString> chyba;    // why the folder could not be read
};

ObsahPriecinka bezne_subory_priecinka(const QString& absolutny);

}  // namespace tobrin
