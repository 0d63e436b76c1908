#pragma once
// Shared test helpers.
#include <QString>

namespace tobrin::test {

// Folder with small inputs of this repository (tests/fixtures).
QString fixture(const QString& relativna_cesta);
// Reads a whole file (empty when missing).
QByteArray precitaj(const QString& cesta);
// Path of a built binary (build folder root), e.g. "tobrin-cli".
QString binarka(const QString& meno);

}  // namespace tobrin::test
