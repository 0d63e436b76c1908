#pragma once
// Shared start of every fuzz target: a Qt core application, quiet diagnostics and a
// private temporary folder, so that a run never touches the operator's files.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace tobrin::fuzz {

// Called once from LLVMFuzzerInitialize.
void priprav(int* argc, char*** argv);
// A folder that exists for the whole run (inside TMPDIR).
QString docasny_priecinok();

// Stops the run with a readable reason; libFuzzer saves the input as a crash.
[[noreturn]] inline void porusenie(const char* co, const QString& detail = {}) {
    std::fprintf(stderr, "FUZZ: porušené: %s\n%s\n", co, detail.toUtf8().constData());
    std::abort();
}

// The text without its white space: what no re-cut or stanza split may lose.
inline QString bez_medzier(const QString& t) {
    QString out;
    out.reserve(t.size());
    for (QChar c : t)
        if (!c.isSpace()) out.append(c);
    return out;
}

inline QString text_zo_vstupu(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace tobrin::fuzz
